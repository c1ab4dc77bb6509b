// The main window on a folder of 100,000 pages, driven offscreen, against `ls -l` of the
// same folder in the same run: the window made, its creation handler run and the window
// painted; and the folder opened by a double click on its line of the folder list, up to
// the repainted window.
//
// brisklet-bench-folder --work-dir DIR [--rounds N] [--pages N]
//
// A missed target is printed, never a failure.

#include "bench_options.h"
#include "step_timer.h"
#include "timed_process.h"
#include "ui/Unit1.h"
#include "ui/directory_list_box.h"
#include "ui/file_list_box.h"
#include "verdict.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Names in mixed case and in no order, so that the sort has work to do; one in four does
// not match the mask.
void writePages(const std::string& folder, int pages) {
    QDir().mkpath(QString::fromStdString(folder));
    std::mt19937 random(1);
    std::vector<int> numbers(static_cast<std::size_t>(pages));
    for (int i = 0; i < pages; ++i)
        numbers[static_cast<std::size_t>(i)] = i;
    std::shuffle(numbers.begin(), numbers.end(), random);
    const char* kinds[] = {"Page%07d.htm", "page%07d.html", "PAGE%07d.HTM", "page%07d.txt"};
    for (int i = 0; i < pages; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, kinds[i % 4], numbers[static_cast<std::size_t>(i)]);
        std::ofstream(folder + "/" + name) << "  <p> page " << i << " </p>  \r\n";
    }
}

double listingSeconds(const std::string& folder) {
    return runTimed({"sh", "-c", "exec ls -l \"$0\" >/dev/null", folder}).seconds;
}

// A step that did not show the folder would time nothing worth knowing.
void expectShown(const TForm1& form, const std::string& folder, int listed) {
    if (form.folderList().folder() != folder || form.FLBox->count() != listed) {
        std::fprintf(stderr, "brisklet-bench-folder: %s shows %d files, not %d of %s\n",
                     form.folderList().folder().c_str(), form.FLBox->count(), listed,
                     folder.c_str());
        std::exit(1);
    }
}

void paint(QWidget& window) {
    QApplication::processEvents();
    window.grab();
}

double windowSeconds(const std::string& folder, int listed) {
    QDir::setCurrent(QString::fromStdString(folder));
    std::unique_ptr<TForm1> form;
    const double taken = secondsTaken([&] {
        form = std::make_unique<TForm1>();
        form->FormCreate();
        form->show();
        paint(*form);
    });
    expectShown(*form, QDir::currentPath().toStdString(), listed);
    return taken;
}

// From the folder's parent, whose only subfolder it is: its line is the last one.
double doubleClickSeconds(const std::string& parent, int listed) {
    QDir::setCurrent(QString::fromStdString(parent));
    TForm1 form;
    form.FormCreate();
    form.show();
    paint(form);
    DirectoryListBox& folders = *form.DLBox;
    const QListWidgetItem* line = folders.item(folders.count() - 1);
    folders.scrollToItem(line);
    const QPoint centre = folders.visualItemRect(line).center();
    QTest::mouseClick(folders.viewport(), Qt::LeftButton, {}, centre);
    const double taken = secondsTaken([&] {
        QTest::mouseDClick(folders.viewport(), Qt::LeftButton, {}, centre);
        paint(form);
    });
    expectShown(form, parent + "/pages", listed);
    return taken;
}

void printRow(const char* name, const std::vector<double>& times) {
    std::printf("  %-34s", name);
    for (double t : times)
        std::printf(" %7.3f s", t);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchOptions options(argc, argv, {"--work-dir", "--rounds", "--pages"},
                               "brisklet-bench-folder --work-dir DIR [--rounds N] [--pages N]");
    const std::string work = options.folder("--work-dir");
    const int rounds = options.count("--rounds", 3);
    const int pages = options.count("--pages", 100'000);
    QApplication app(argc, argv);
    const std::string parent =
        QDir(QString::fromStdString(work)).canonicalPath().toStdString() + "/folder-bench";
    const std::string folder = parent + "/pages";
    writePages(folder, pages);
    const int listed = pages - pages / 4;

    std::vector<double> listing, window, doubleClick;
    for (int round = 0; round < rounds; ++round) {
        listing.push_back(listingSeconds(folder));
        window.push_back(windowSeconds(folder, listed));
        doubleClick.push_back(doubleClickSeconds(parent, listed));
    }
    std::printf("A folder of %d pages (%d listed), offscreen; each figure one round\n", pages,
                listed);
    printRow("ls -l of the folder", listing);
    printRow("main window shown and painted", window);
    printRow("opened by a double click + paint", doubleClick);
    const double floor = *std::max_element(listing.begin(), listing.end());
    for (const auto& [name, times] :
         {std::pair{"window", &window}, {"double click", &doubleClick}}) {
        const double worst = *std::max_element(times->begin(), times->end());
        std::printf("Summary: %-12s worst %.3f s, ls -l worst %.3f s  %s\n", name, worst, floor,
                    verdict(worst, floor));
    }
    QDir(QString::fromStdString(parent)).removeRecursively();
    return 0;
}
