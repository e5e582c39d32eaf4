// The window's costs on the offscreen platform: Start from the click to the painted list and
// output, and a field holding a very long text (the idle window's CPU share while the cursor
// blinks, and one keystroke with its repaint). Prints medians; run by make bench.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "RC4_Code.h"
#include "backend.h"
#include "forms.h"

using namespace platform;

namespace {

QWidget* Widget(const TControl& control) {
    return static_cast<QWidget*>(control.Peer().Native());
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the event loop for a while, as it runs for an idle window.
void Idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    Application->Initialize();
    TRC4* form = nullptr;
    Application->CreateForm(form);
    QWidget* window = static_cast<QWidget*>(form->Peer().Native());
    form->Show();
    (void)QTest::qWaitForWindowExposed(window);

    // Start: the click, the handler, and the repaint of the whole window.
    std::vector<double> start;
    for (int round = 0; round < 200; ++round) {
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(Widget(*form->Start), Qt::LeftButton);
        window->repaint();
        start.push_back(clock.nsecsElapsed() / 1e3);
    }
    std::printf("Start, click to painted window: median %.0f us over %zu rounds\n", Median(start),
                start.size());

    // A text of a million characters in the focused input field.
    const int length = argc > 1 ? std::atoi(argv[1]) : 1000000;
    auto* field = static_cast<QLineEdit*>(Widget(*form->EditEingabe));
    field->setText(QString(length, QLatin1Char('x')));
    field->setFocus();
    field->end(false);
    Idle(500);
    const double cpuBefore = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    Idle(3000);
    const double share = (CpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9);
    std::printf("idle window, %d characters in the focused field: %.1f %% of a core\n", length,
                100 * share);

    std::vector<double> keystroke;
    for (int round = 0; round < 9; ++round) {
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(field, Qt::Key_Y);
        window->repaint();
        keystroke.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("one keystroke with its repaint: median %.1f ms\n", Median(keystroke));
    Application->DestroyForm(form);
    return 0;
}
