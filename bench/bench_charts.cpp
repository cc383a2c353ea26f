// Painting the charts into an image, against clearing the same image.
#include "RatioReporter.h"
#include "charts/CycleCode.h"
#include "charts/RendementCode.h"
#include "core/SharedState.h"
#include "platform/PainterCanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace kalvent;

namespace {

const QColor kBackground(240, 240, 240);

void BM_ClearImage(benchmark::State& state)
{
    QImage image(510, 417, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(kBackground);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ClearImage);

void BM_PaintEfficiencyCurves(benchmark::State& state)
{
    // The state is global, so it is reset here to keep values set by another benchmark out of this
    // one. The argument is the motor speed and also ends the benchmark's name, as in "/1500",
    // which the ratio list in main has to match.
    SharedState = SharedStateData{};
    SharedState.MotorSpeed = static_cast<float>(state.range(0));
    QImage image(510, 417, QImage::Format_RGB32);
    for (auto _ : state) {
        // The clear is timed here as well, so the ratio to BM_ClearImage counts the background and
        // the painting together.
        image.fill(kBackground);
        QPainter painter(&image);
        platform::PainterCanvas canvas(painter, 96);
        charts::PaintEfficiencyCurves(canvas, false, 0.4f, 0.0013f, kBackground);
    }
}
BENCHMARK(BM_PaintEfficiencyCurves)->Arg(1500)->Arg(4000);

void BM_PaintCycleDiagram(benchmark::State& state)
{
    SharedState = SharedStateData{};
    auto& app = SharedState.CurrentApplication;
    app.periodCount = 14;
    // The sign flips from one period to the next and also within each period. For j = 1 the torque
    // runs from -21 to 12 and the speed from -1050 to 830.
    for (int j = 0; j < 14; ++j) {
        const float sign = j % 2 ? -1.0f : 1.0f;
        app.duration[j] = 0.5f + 0.1f * j;
        app.torqueStart[j] = sign * (20.0f + j);
        app.torqueEnd[j] = -sign * (10.0f + 2 * j);
        app.speedStart[j] = sign * (1000.0f + 50 * j);
        app.speedEnd[j] = -sign * (800.0f + 30 * j);
    }
    QImage image(510, 417, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(kBackground);
        // The painter is made anew in each iteration and is gone before the next fill touches the
        // image.
        QPainter painter(&image);
        platform::PainterCanvas canvas(painter, 96);
        charts::PaintCycleDiagram(canvas, kBackground);
    }
}
BENCHMARK(BM_PaintCycleDiagram);

} // namespace

int main(int argc, char** argv)
{
    // Qt needs this object before fonts can be used, so it exists before any benchmark paints.
    QGuiApplication app(argc, argv);
    return bench::runWithRatios(argc, argv,
                                {{"BM_PaintEfficiencyCurves/1500", "BM_ClearImage"},
                                 {"BM_PaintEfficiencyCurves/4000", "BM_ClearImage"},
                                 {"BM_PaintCycleDiagram", "BM_ClearImage"}});
}
