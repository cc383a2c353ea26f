// Replays the inputs kept for one fuzz target through its entry point: the
// directories given on the command line (regressions found by fuzzing, and
// seeds), each file one input.
#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
QStringList g_dirs;
}

class FuzzReplay : public QObject {
    Q_OBJECT
private slots:
    void replay_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty input") << QString();
        for (const QString& d : g_dirs) {
            const QDir dir(d);
            for (const QString& name : dir.entryList(QDir::Files))
                QTest::newRow(qPrintable(dir.dirName() + '/' + name)) << dir.filePath(name);
        }
    }
    void replay()
    {
        QFETCH(QString, path);
        QByteArray bytes;
        if (!path.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                               static_cast<std::size_t>(bytes.size()));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Directory arguments are ours; the rest go to Qt Test.
    QStringList rest;
    for (int k = 0; k < argc; ++k) {
        const QString a = QString::fromLocal8Bit(argv[k]);
        if (k > 0 && QFileInfo(a).isDir())
            g_dirs << a;
        else if (k > 0 && a.startsWith('/'))
            continue; // a directory that has no inputs yet
        else
            rest << a;
    }
    FuzzReplay test;
    return QTest::qExec(&test, rest);
}

#include "fuzz_replay.moc"
