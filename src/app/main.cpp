#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog start;
    start.setWindowTitle(QStringLiteral("KALVENT2"));
    start.show();
    return app.exec();
}
