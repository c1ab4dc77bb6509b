// The viewer's memory: each page is written to a file and shown by a process of its own,
// which reads it and hands it to the text view as the show-file command does, paints it,
// counts its lines, wraps it and unwraps it. The process's peak resident set is its
// figure, read by wait4, so nothing of the pages' making is counted.
//
// brisklet-bench-viewer-memory [--work-dir DIR]
// brisklet-bench-viewer-memory --show FILE     (the child: shows one page and prints times)
//
// Targets are printed beside the figures; a missed one is no failure.

#include "bench_options.h"
#include "html_generator.h"
#include "platform/file_access.h"
#include "step_timer.h"
#include "timed_process.h"
#include "ui/textview/text_view.h"
#include "verdict.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Held in at most twice its size, beside what an empty viewer needs.
constexpr double targetRatio = 2.0;

// Each step ends with a finished paint: a grab of the widget.
int showPage(int argc, char** argv, const std::string& path) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TextView view;
    view.resize(600, 450);
    view.show();
    QApplication::processEvents();
    qsizetype lines = 0;
    qsizetype wrapped = 0;
    const double load = secondsTaken([&] {
        view.takeBytes(readWholeFile(path));
        lines = view.lineCount();
        QApplication::processEvents();
        view.grab();
    });
    const double wrapOn = secondsTaken([&] {
        view.setWordWrap(true);
        wrapped = view.lineCount();
        QApplication::processEvents();
        view.grab();
    });
    const double wrapOff = secondsTaken([&] {
        view.setWordWrap(false);
        QApplication::processEvents();
        view.grab();
    });
    std::printf("    %lld lines, %lld wrapped; load + count + paint %.3f s, wrap on + count + "
                "paint %.3f s, wrap off + paint %.3f s\n",
                static_cast<long long>(lines), static_cast<long long>(wrapped), load, wrapOn,
                wrapOff);
    std::fflush(stdout);
    return 0;
}

// Written a piece at a time: the child that forks from this process starts with its
// resident set, and a page held here would be counted in the child's peak.
void writeLineBreaks(const std::string& path, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    const std::string piece(1 << 16, '\n');
    for (std::size_t left = size; left > 0;) {
        const std::size_t n = std::min(left, piece.size());
        out.write(piece.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

struct Page {
    const char* name;
    std::string file;
};

double megabytes(double bytes) {
    return bytes / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    const BenchOptions options(argc, argv, {"--work-dir", "--show"},
                               "brisklet-bench-viewer-memory [--work-dir DIR] | --show FILE");
    if (options.has("--show"))
        return showPage(argc, argv, options.text("--show"));
    QTemporaryDir temporary(
        QString::fromStdString(options.text("--work-dir", "/tmp") + "/brisklet-viewer.XXXXXX"));
    const std::string dir = temporary.path().toStdString();

    PageShape shape;
    shape.size = 20'000'000;
    const Page pages[] = {{"empty page", dir + "/empty.html"},
                          {"20 MB page of ordinary lines", dir + "/lines.html"},
                          {"200 MB page of line breaks", dir + "/breaks.html"}};
    writeLineBreaks(pages[0].file, 0);
    writePageFile(pages[1].file, 1, shape);
    writeLineBreaks(pages[2].file, 200'000'000);

    std::printf("The viewer at 600 x 450, offscreen, one process per page\n");
    double emptyPeak = 0;
    for (const Page& p : pages) {
        const auto size =
            static_cast<std::size_t>(QFileInfo(QString::fromStdString(p.file)).size());
        std::printf("  %s, %zu bytes:\n", p.name, size);
        std::fflush(stdout);
        const ProcessResult run = runTimed({argv[0], "--show", p.file});
        const double peak = static_cast<double>(run.peakMemoryBytes());
        if (size == 0)
            emptyPeak = peak;
        std::printf("    peak RSS %.1f MB, %.1f MB above the empty page", megabytes(peak),
                    megabytes(peak - emptyPeak));
        if (size > 0) {
            const double ratio = (peak - emptyPeak) / static_cast<double>(size);
            std::printf(" = %.2f x its size  %s", ratio, verdict(ratio, targetRatio));
        }
        std::printf("\n");
    }
    return 0;
}
