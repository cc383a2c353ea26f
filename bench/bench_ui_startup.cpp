// Start-up of the program to its start form shown (offscreen), against a
// bare application showing one window. Each iteration starts this same
// binary as a child process in one of the two modes, so both include
// process start, library loading and the platform plugin. The ratio printed
// at the end is start-up over the bare window; the aim is 1.3 at most.
#include "RatioReporter.h"
#include "platform/ErrorReport.h"
#include "ui/VRQLBRCODE.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

QString g_self;
QString g_dataHome;

int runChild(const char* mode)
{
    int argc = 1;
    char name[] = "kalvent-startup";
    char* argv[] = {name, nullptr};
    if (std::strcmp(mode, "start") == 0) {
        kalvent::platform::Application app(argc, argv);
        kalvent::ui::Windows& windows = kalvent::ui::Windows::instance();
        windows.createAll();
        windows.startForm()->show();
        windows.startForm()->VRQLBR1Activate();
        QCoreApplication::processEvents();
        windows.destroyAll();
        return 0;
    }
    QApplication app(argc, argv);
    QDialog window;
    window.resize(753, 432);
    window.show();
    QCoreApplication::processEvents();
    return 0;
}

void startChild(benchmark::State& state, const char* mode)
{
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), g_dataHome);
        child.setProcessEnvironment(env);
        child.start(g_self, {QStringLiteral("--child"), QString::fromLatin1(mode)});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("child did not start and exit cleanly");
            return;
        }
    }
}

void BM_BareWindow(benchmark::State& state)
{
    startChild(state, "bare");
}
void BM_StartForm(benchmark::State& state)
{
    startChild(state, "start");
}
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartForm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv[2]);
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    QTemporaryDir dataHome;
    g_dataHome = dataHome.path();
    return kalvent::bench::runWithRatios(argc, argv,
                                         {{"BM_StartForm/real_time", "BM_BareWindow/real_time"}});
}
