// Start-up of the program to its start form shown (offscreen), against a
// bare application showing one window. Each iteration starts this same
// binary as a child process in one of the two modes, with the same
// environment, so both include process start, library loading and the
// platform plugin. The ratio printed
// at the end is start-up over the bare window; the aim is 1.3 at most.
#include "RatioReporter.h"
#include "charts/PrintRun.h"
#include "platform/ErrorReport.h"
#include "platform/Pictures.h"
#include "storage/DataFile.h"
#include "ui/VRQLBRCODE.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

QString g_self;
QString g_dataHome;

int runChild(const char* mode)
{
    int argc = 1;
    char name[] = "kalvent-startup";
    char* argv[] = {name, nullptr};
    if (std::strcmp(mode, "start") == 0) {
        // As src/app/main.cpp starts the program.
        kalvent::platform::Application app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("KALVENT2"));
        QGuiApplication::setDesktopFileName(kalvent::platform::DesktopFileId());
        QApplication::setWindowIcon(kalvent::platform::ProgramIcon());
        kalvent::charts::SetPrintFolder(
            QDir(kalvent::storage::DataDirectory()).filePath(QStringLiteral("Prints")));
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

// The children of both modes are started in alternation, in one run, so that
// a load that comes and goes on the machine weighs on both alike; each pair
// starts with the other mode than the pair before it. BM_BareWindow runs the
// pairs and reports the bare windows; BM_StartForm reports the start forms
// of the same pairs.
constexpr int kPairs = 80;
std::vector<double> g_startSeconds;

// Seconds from start to exit of one child, or a negative number when it
// failed.
double timeChild(const char* mode)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), g_dataHome);
    child.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    child.start(g_self, {QStringLiteral("--child"), QString::fromLatin1(mode)});
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return -1;
    return static_cast<double>(timer.nsecsElapsed()) * 1e-9;
}

void BM_BareWindow(benchmark::State& state)
{
    g_startSeconds.clear();
    bool bareFirst = true;
    for (auto _ : state) {
        const double first = timeChild(bareFirst ? "bare" : "start");
        const double second = timeChild(bareFirst ? "start" : "bare");
        if (first < 0 || second < 0) {
            state.SkipWithError("child did not start and exit cleanly");
            return;
        }
        state.SetIterationTime(bareFirst ? first : second);
        g_startSeconds.push_back(bareFirst ? second : first);
        bareFirst = !bareFirst;
    }
}
void BM_StartForm(benchmark::State& state)
{
    std::size_t pair = 0;
    for (auto _ : state) {
        if (pair >= g_startSeconds.size()) {
            state.SkipWithError("measured with BM_BareWindow, in the same run");
            return;
        }
        state.SetIterationTime(g_startSeconds[pair++]);
    }
}
BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond)->Iterations(kPairs)->UseManualTime();
BENCHMARK(BM_StartForm)->Unit(benchmark::kMillisecond)->Iterations(kPairs)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv[2]);
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    QTemporaryDir dataHome;
    g_dataHome = dataHome.path();
    return kalvent::bench::runWithRatios(
        argc, argv,
        {{"BM_StartForm/iterations:80/manual_time", "BM_BareWindow/iterations:80/manual_time"}});
}
