#include "charts/PrintRun.h"
#include "platform/ErrorReport.h"
#include "platform/Pictures.h"
#include "storage/DataFile.h"
#include "ui/VRQLBRCODE.h"
#include "ui/Windows.h"

#include <QDir>

int main(int argc, char** argv)
{
    kalvent::platform::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KALVENT2"));
    // The windows belong to the menu entry and show its icon.
    QGuiApplication::setDesktopFileName(kalvent::platform::DesktopFileId());
    QApplication::setWindowIcon(kalvent::platform::ProgramIcon());

    // Without a system printer, printed documents become PDF files here.
    kalvent::charts::SetPrintFolder(
        QDir(kalvent::storage::DataDirectory()).filePath(QStringLiteral("Prints")));

    kalvent::ui::Windows& windows = kalvent::ui::Windows::instance();
    windows.createAll();
    kalvent::ui::TVRQLBR1& start = *windows.startForm();
    start.show();
    start.VRQLBR1Activate(); // first activation
    const int code = app.exec();
    windows.destroyAll();
    return code;
}
