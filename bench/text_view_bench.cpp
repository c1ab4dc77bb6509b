// The viewer's text view on generated pages, driven offscreen at the viewer's 600 x 450:
// a 20 MB page of ordinary lines and a 5 MB page that is one line, as a page is after its
// lines were joined. Each step is timed up to a finished paint (a grab of the widget).
//
// brisklet-bench-text-view [--rounds N] [--shots DIR]
//
// With --shots, the paint that ends each step of the last round is saved in DIR as a PNG.
//
// Targets are printed beside the figures; a missed one is no failure.

#include "bench_options.h"
#include "html_generator.h"
#include "step_timer.h"
#include "ui/textview/text_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

constexpr double targetSeconds = 1.0;

// VmRSS or VmHWM of this process, in MB.
double memoryMb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field)))
                       .trimmed()
                       .split(' ')[0]
                       .toDouble() /
                   1024;
    return 0;
}

QByteArray linesPage() {
    PageShape shape;
    shape.size = 20'000'000;
    const std::string page = generatePage(1, shape);
    return QByteArray(page.data(), static_cast<qsizetype>(page.size()));
}

// A generated page with its line breaks dropped: what the user opens after joining lines.
QByteArray oneLinePage() {
    PageShape shape;
    shape.size = 5'000'000;
    std::string page = generatePage(2, shape);
    page.erase(
        std::remove_if(page.begin(), page.end(), [](char c) { return c == '\r' || c == '\n'; }),
        page.end());
    return QByteArray(page.data(), static_cast<qsizetype>(page.size()));
}

struct Step {
    const char* name;
    const char* shot; // file name of its picture
    std::vector<double> times;
    bool targeted;
};

// Times one step up to its finished paint.
void timeStep(TextView& view, Step& step, const QString& shots,
              const std::function<void()>& change) {
    QPixmap picture;
    step.times.push_back(secondsTaken([&] {
        change();
        // Scroll bars are shown or hidden by queued calls, before the window paints.
        QApplication::processEvents();
        picture = view.grab();
    }));
    if (!shots.isEmpty())
        picture.save(QDir(shots).filePath(QString::fromLatin1(step.shot)));
}

void printSteps(const char* title, const std::vector<Step>& steps) {
    std::printf("%s\n", title);
    for (const Step& step : steps) {
        const double worst = *std::max_element(step.times.begin(), step.times.end());
        std::printf("  %-40s", step.name);
        for (double t : step.times)
            std::printf(" %7.3f s", t);
        if (step.targeted)
            std::printf("   worst %.3f s  %s", worst, worst < targetSeconds ? "PASS" : "MISS");
        std::printf("\n");
    }
}

void scrollToMiddle(QScrollBar* bar) {
    bar->setValue(bar->maximum() / 2);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A fixed threshold keeps every large block in its own mapping, given back when freed,
    // so that the RSS read after a page is loaded shows what the view holds.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    const BenchOptions options(argc, argv, {"--rounds", "--shots"},
                               "brisklet-bench-text-view [--rounds N] [--shots DIR]");
    const int rounds = options.count("--rounds", 3);
    const QString shotDir = QString::fromStdString(options.text("--shots"));
    QApplication app(argc, argv);

    TextView view;
    view.resize(600, 450);
    view.show();
    QApplication::processEvents();
    const double startMb = memoryMb("VmRSS:");

    std::vector<Step> lines = {
        {"load + first paint", "lines-load.png", {}, true},
        {"scroll to the middle + paint", "lines-middle.png", {}, false},
        {"word wrap on + line count + paint", "lines-wrap-on.png", {}, false},
        {"scroll to the middle + paint (wrapped)", "lines-wrapped-middle.png", {}, false},
        {"word wrap off + paint", "lines-wrap-off.png", {}, false}};
    std::vector<Step> oneLine = {
        {"load + first paint", "one-line-load.png", {}, true},
        {"scroll to the middle + paint", "one-line-middle.png", {}, false},
        {"word wrap on + line count + paint", "one-line-wrap-on.png", {}, true},
        {"scroll to the middle + paint (wrapped)", "one-line-wrapped-middle.png", {}, false},
        {"word wrap off + paint", "one-line-wrap-off.png", {}, true}};
    struct Page {
        std::vector<Step>* steps;
        QByteArray (*make)();
        double heldMb = 0;
        qsizetype size = 0;
        qsizetype lines = 0;
        qsizetype wrapped = 0;
    };
    Page pages[] = {{&lines, &linesPage}, {&oneLine, &oneLinePage}};
    for (int round = 0; round < rounds; ++round) {
        const QString shots = round + 1 == rounds ? shotDir : QString();
        for (Page& page : pages) {
            std::vector<Step>& steps = *page.steps;
            view.clear();
            {
                const QByteArray raw = page.make();
                page.size = raw.size();
                timeStep(view, steps[0], shots, [&] { view.setBytes(raw); });
            }
            page.heldMb = memoryMb("VmRSS:") - startMb;
            page.lines = view.lineCount();
            timeStep(view, steps[1], shots, [&] {
                scrollToMiddle(view.verticalScrollBar());
                // Across a page of lines, the middle of the widest is beyond most of them.
                if (page.lines == 1)
                    scrollToMiddle(view.horizontalScrollBar());
            });
            timeStep(view, steps[2], shots, [&] {
                view.setWordWrap(true);
                page.wrapped = view.lineCount();
            });
            timeStep(view, steps[3], shots, [&] { scrollToMiddle(view.verticalScrollBar()); });
            timeStep(view, steps[4], shots, [&] { view.setWordWrap(false); });
        }
    }
    view.clear();

    std::printf("TextView at 600 x 450, offscreen; %d rounds, each figure one round\n", rounds);
    const char* titles[] = {"20 MB page of ordinary lines:", "5 MB page on one line:"};
    for (int i = 0; i < 2; ++i) {
        std::printf("\n");
        printSteps(titles[i], *pages[i].steps);
        std::printf("  %lld bytes, %lld lines, %lld display lines wrapped; RSS with the page "
                    "held: +%.1f MB\n",
                    static_cast<long long>(pages[i].size), static_cast<long long>(pages[i].lines),
                    static_cast<long long>(pages[i].wrapped), pages[i].heldMb);
    }
    std::printf("\nPeak RSS %.1f MB, %.1f MB at start; while a page loads, the generated bytes sit "
                "beside the view's own copy\n",
                memoryMb("VmHWM:"), startMb);
    return 0;
}
