// The baseline of kalvent-cli's start: a program on Qt Core alone that
// makes its application object and prints one line.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::puts("{\"motorSpeed\":1025}");
    return 0;
}
