#include "core/Types.h"
#include "platform/ErrorReport.h"
#include "platform/MessageBoxes.h"

#include <QPushButton>
#include <QTest>
#include <stdexcept>

using namespace kalvent;
using platform::Box;

namespace {

// An object whose event handling fails on its first custom event only.
class Failing : public QObject {
public:
    int handled = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            ++handled;
            if (handled == 1)
                throw std::runtime_error("disk full: KALVENT.Dat");
            return true;
        }
        return QObject::event(e);
    }
};

} // namespace

class TestErrorReport : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        platform::recordedBoxes().clear();
        platform::setBoxScript([](const platform::BoxCall&) { return mrOk; });
    }
    void cleanup()
    {
        platform::setBoxScript({});
        platform::setBoxClosedHook({});
    }

    void guardedHandler_data()
    {
        QTest::addColumn<int>("failure"); // 0 none, 1 std exception, 2 other
        QTest::addColumn<QString>("text");
        QTest::newRow("no failure") << 0 << "";
        QTest::newRow("std exception") << 1 << QString::fromUtf8("fichier protégé");
        QTest::newRow("other exception") << 2 << "Unknown failure";
    }
    // The failure ends the handler (the rest of it does not run) and shows
    // its text in the error box; the box closing reactivates the window.
    void guardedHandler()
    {
        QFETCH(int, failure);
        QFETCH(QString, text);
        bool rest = false;
        int closed = 0;
        platform::setBoxClosedHook([&] { ++closed; });
        const bool finished = platform::guarded([&] {
            if (failure == 1)
                throw std::runtime_error(text.toStdString());
            if (failure == 2)
                throw 42;
            rest = true;
        });
        QCOMPARE(finished, failure == 0);
        QCOMPARE(rest, failure == 0);
        QCOMPARE(closed, failure == 0 ? 0 : 1);
        const auto& boxes = platform::recordedBoxes();
        QCOMPARE(boxes.size(), failure == 0 ? 0u : 1u);
        if (failure != 0) {
            QCOMPARE(boxes[0].box, Box::ErrorReport);
            QCOMPARE(boxes[0].text, text);
            QCOMPARE(boxes[0].kind, int(mtError));
        }
    }

    void eventHandlerThrows()
    {
        Failing target;
        QEvent first(QEvent::User);
        QCoreApplication::sendEvent(&target, &first);
        QCOMPARE(platform::recordedBoxes().size(), 1u);
        QCOMPARE(platform::recordedBoxes()[0].box, Box::ErrorReport);
        QCOMPARE(platform::recordedBoxes()[0].text, QStringLiteral("disk full: KALVENT.Dat"));
        // The program goes on: later events are delivered as usual.
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(target.handled, 2);
        QCOMPARE(platform::recordedBoxes().size(), 1u);
    }

    // A button whose click handler fails, pressed as a person would. The
    // windows run their handlers through guarded(), so that a failure never
    // unwinds through the window system's own code.
    void clickHandlerThrows()
    {
        QWidget window;
        auto* failing = new QPushButton(QStringLiteral("Save"), &window);
        auto* other = new QPushButton(QStringLiteral("OK"), &window);
        other->move(0, 40);
        int failingRuns = 0;
        int otherRuns = 0;
        bool rest = false;
        QObject::connect(failing, &QPushButton::clicked, [&] {
            platform::guarded([&] {
                ++failingRuns;
                throw std::runtime_error("write failed");
                rest = true;
            });
        });
        QObject::connect(other, &QPushButton::clicked, [&] { ++otherRuns; });
        window.show();
        QTest::mouseClick(failing, Qt::LeftButton);
        QCOMPARE(failingRuns, 1);
        QVERIFY(!rest);
        QCOMPARE(platform::recordedBoxes().size(), 1u);
        QCOMPARE(platform::recordedBoxes()[0].text, QStringLiteral("write failed"));
        QTest::mouseClick(other, Qt::LeftButton);
        QCOMPARE(otherRuns, 1);
        QTest::mouseClick(failing, Qt::LeftButton);
        QCOMPARE(failingRuns, 2);
        QCOMPARE(platform::recordedBoxes().size(), 2u);
    }
};

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    TestErrorReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorreport.moc"
