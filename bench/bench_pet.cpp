// Frame cost of the pet's two drawing styles, plus helper modes for scripts/measure-pet-cpu:
//   --floor                  a bare 124 × 124 window repainting one filled shape 30 times a second
//   --set-style <style>      store the pet's drawing style (smooth or tamagotchi) in the settings
//   --sheet <file.png>       every mood in both styles on one picture, for looking at
//   --icon <file.png> <px>   the app icon: the smooth cat, happy, at phase 0
#include "config/AppSettings.h"
#include "model/PetAppearance.h"
#include "pet/PetPainter.h"
#include "pet/PetView.h"
#include "widgets/FloatingWindow.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

namespace {

// Ten moods in a fixed order: a benchmark argument indexes it (0 is idle, 2 thinking, 8 furious),
// and the sheet's ten columns walk it from left to right.
const PetMood allMoods[] = {PetMood::idle,  PetMood::listening, PetMood::thinking, PetMood::talking, PetMood::purring,
                            PetMood::happy, PetMood::worried,   PetMood::scared,   PetMood::furious, PetMood::sleeping};

// Lavender with all three accessories, so the timed frames draw the bow, collar and star on top of
// the body.
PetAppearance dressed(PetAppearance::Style style) {
    using A = PetAppearance::Accessory;
    return PetAppearance(PetAppearance::Color::lavender, {A::bow, A::collar, A::star}, style);
}

// Times one smooth-style frame at the window's 124 × 124 size for the mood chosen by the argument.
void BM_SmoothFrame(benchmark::State &state) {
    const PetMood mood = allMoods[state.range(0)];
    const PetAppearance look = dressed(PetAppearance::Style::smooth);
    QImage image(124, 124, QImage::Format_ARGB32_Premultiplied);
    double phase = 0;
    for (auto _ : state) {
        // Cleared each time so every frame is drawn on an empty transparent buffer rather than on
        // top of the previous one.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PetPainter::drawPet(painter, phase, mood, look);
        painter.end();
        // The phase moves on each iteration, so successive frames are drawn at different points of
        // the animation.
        phase += 0.026;
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_SmoothFrame)->Arg(0)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

// Times a pixel-style sprite change: the sprite rendered for the furious mood, then scaled up to
// 124 px; the phase steps by 0.13 each time.
void BM_PixelSpriteAndScale(benchmark::State &state) {
    const PetAppearance look = dressed(PetAppearance::Style::tamagotchi);
    double phase = 0;
    for (auto _ : state) {
        const QImage scaled =
            PetPainter::scaleSprite(PetPainter::renderPixelSprite(phase, PetMood::furious, look), 124);
        phase += 0.13;
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(BM_PixelSpriteAndScale)->Unit(benchmark::kMicrosecond);

// What a pixel-style repaint costs between sprite changes: drawing the cached image.
void BM_PixelCachedPaint(benchmark::State &state) {
    // Rendered and scaled once, outside the loop, so the loop times only the draw of the finished
    // image.
    const QImage scaled = PetPainter::scaleSprite(
        PetPainter::renderPixelSprite(0, PetMood::idle, dressed(PetAppearance::Style::tamagotchi)), 124);
    QImage image(124, 124, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.drawImage(QRectF(0, 0, 124, 124), scaled);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PixelCachedPaint)->Unit(benchmark::kMicrosecond);

// The no-compositor path adds the shape mask of each frame.
void BM_ShapeMaskFromFrame(benchmark::State &state) {
    // One idle smooth frame is drawn before the loop, so the loop times only the mask computed
    // from it.
    QImage image(124, 124, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PetPainter::drawPet(painter, 0, PetMood::idle, dressed(PetAppearance::Style::smooth));
    painter.end();
    for (auto _ : state) benchmark::DoNotOptimize(FloatingWindow::opaqueRegion(image).rectCount());
}
BENCHMARK(BM_ShapeMaskFromFrame)->Unit(benchmark::kMicrosecond);

// The window's shape under a compositor: one per mood and look, made when either changes.
void BM_AnimationSilhouette(benchmark::State &state) {
    // Arguments 0 and 8 time the idle and furious moods; one call per iteration.
    const PetMood mood = allMoods[state.range(0)];
    const PetAppearance look = dressed(PetAppearance::Style::smooth);
    for (auto _ : state) benchmark::DoNotOptimize(PetPainter::smoothCoverage(mood, look, 1.0).constBits());
}
BENCHMARK(BM_AnimationSilhouette)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

// The baseline for the CPU measurement: the same window setup and size as the pet, with a trivial
// paint.
class FloorWindow : public QWidget {
public:
    FloorWindow() {
        FloatingWindow::makeFloatingPanel(this);
        setFixedSize(124, 124);
        move(40, 40);
        // Each tick moves the phase and asks for a repaint; the interval is 1000 / 30 = 33 ms in
        // integer arithmetic, so slightly more than 30 times a second.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_phase += 1;
            update();
        });
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.start(1000 / 30);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(122, 196, 242));
        // The x offset cycles through 18, 19, 20 with the phase, so each repaint draws a shape
        // that actually differs.
        painter.drawEllipse(QRectF(18 + (m_phase % 3), 14, 84, 84));
    }

private:
    QTimer m_timer;
    int m_phase = 0;
};

// Writes a grid of 10 mood columns by 6 look rows, 1240 × 744 px for the six looks below, and
// returns 0 if the PNG was saved, else 1, as the exit status.
int sheet(const QString &file) {
    // Rows: smooth then pixel; columns: the moods. Accessories vary per row.
    using A = PetAppearance::Accessory;
    const QList<PetAppearance> looks = {
        PetAppearance(PetAppearance::Color::sky, {}, PetAppearance::Style::smooth),
        PetAppearance(PetAppearance::Color::pink, {A::bow, A::collar, A::star}, PetAppearance::Style::smooth),
        PetAppearance(PetAppearance::Color::charcoal, {A::star, A::collar}, PetAppearance::Style::smooth),
        PetAppearance(PetAppearance::Color::sky, {}, PetAppearance::Style::tamagotchi),
        PetAppearance(PetAppearance::Color::mint, {A::bow, A::collar, A::star}, PetAppearance::Style::tamagotchi),
        PetAppearance(PetAppearance::Color::peach, {A::star, A::collar}, PetAppearance::Style::tamagotchi)};
    QImage image(124 * 10, 124 * looks.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(235, 235, 235));
    QPainter painter(&image);
    for (int row = 0; row < looks.size(); ++row)
        for (int column = 0; column < 10; ++column) {
            // Saved and restored around each cell so the translation places the cell from the
            // origin instead of adding up across cells.
            painter.save();
            painter.translate(column * 124, row * 124);
            const PetMood mood = allMoods[column];
            const double phase = 0.6;
            // Pixel-style looks go through sprite and scale, as in the window; smooth looks are
            // drawn directly with vectors.
            if (looks[row].style == PetAppearance::Style::tamagotchi)
                painter.drawImage(QRect(0, 0, 124, 124),
                                  PetPainter::scaleSprite(PetPainter::renderPixelSprite(phase, mood, looks[row]), 124));
            else
                PetPainter::drawPet(painter, phase, mood, looks[row]);
            painter.restore();
        }
    painter.end();
    return image.save(file) ? 0 : 1;
}

int icon(const QString &file, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The pet is drawn in a 124-unit space, so scaling by side / 124 fills the requested size; for
    // 256 px the factor is about 2.06.
    painter.scale(side / 124.0, side / 124.0);
    // A default-constructed appearance gives the icon's look; mood happy at phase 0.
    PetPainter::drawPet(painter, 0, PetMood::happy, PetAppearance());
    painter.end();
    return image.save(file) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    // The flags are found in raw argv because the platform must be chosen before the application
    // object exists.
    bool floor = false, pet = false;
    for (int i = 1; i < argc; ++i) {
        floor = floor || std::strcmp(argv[i], "--floor") == 0;
        pet = pet || std::strcmp(argv[i], "--pet") == 0;
    }
    // Headless modes fall back to the offscreen platform so they run without a display, unless the
    // caller already set one; the window modes keep the real platform.
    if (!floor && !pet && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (floor) {
        FloorWindow window;
        window.show();
        return app.exec();
    }
    // Shows the real pet view in a floating panel of the same size, with the appearance stored in
    // the settings.
    if (pet) {
        QWidget panel;
        FloatingWindow::makeFloatingPanel(&panel);
        panel.setFixedSize(124, 124);
        panel.move(40, 40);
        PetView view(&panel);
        view.setPetAppearance(AppSettings().appearance());
        panel.show();
        return app.exec();
    }
    // Modes are checked in order sheet, icon, set-style and the first one present wins; a flag
    // without its values falls through to the benchmarks.
    if (const qsizetype i = args.indexOf(QStringLiteral("--sheet")); i >= 0 && i + 1 < args.size())
        return sheet(args.at(i + 1));
    if (const qsizetype i = args.indexOf(QStringLiteral("--icon")); i >= 0 && i + 2 < args.size())
        return icon(args.at(i + 1), args.at(i + 2).toInt());
    if (const qsizetype i = args.indexOf(QStringLiteral("--set-style")); i >= 0 && i + 1 < args.size()) {
        const auto style = PetAppearance::styleFromRaw(args.at(i + 1));
        // An unknown style name exits with 2, apart from the 1 used for a failed image save.
        if (!style) return 2;
        AppSettings settings;
        // The stored appearance is read and written back with only its style changed, keeping its
        // color and accessories.
        PetAppearance look = settings.appearance();
        look.style = *style;
        settings.setAppearance(look);
        return 0;
    }
    // Only reached when no helper mode ran, so any remaining arguments go to the benchmark
    // library.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
