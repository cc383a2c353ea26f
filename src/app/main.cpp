#include "platform/ErrorReport.h"
#include "ui/VRQLBRCODE.h"
#include "ui/Windows.h"

int main(int argc, char** argv)
{
    kalvent::platform::Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KALVENT2"));

    kalvent::ui::Windows& windows = kalvent::ui::Windows::instance();
    windows.createAll();
    kalvent::ui::TVRQLBR1& start = *windows.startForm();
    start.show();
    start.VRQLBR1Activate(); // first activation
    const int code = app.exec();
    windows.destroyAll();
    return code;
}
