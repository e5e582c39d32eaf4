// The window's costs on the offscreen platform: Start from the click to the painted list and
// output, the step view (opening it, one step), and a field holding a very long text (the idle
// window's CPU share while the cursor blinks, and one keystroke with its repaint). Prints medians;
// run by make bench.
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
#include "Schritt_Code.h"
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
    QElapsedTimer made;
    made.start();
    Application->CreateForm(form);
    QWidget* window = static_cast<QWidget*>(form->Peer().Native());
    form->Show();
    window->repaint();
    const double mainForm = made.nsecsElapsed() / 1e6;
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

    // The step view: F9 on the list to the painted view (made the first time, taken up again
    // after), against the main window made and painted; one step forward with its repaint,
    // against a frame of a 60 Hz screen; and what a trace of the longest text holds.
    QWidget* list = Widget(*form->Ausgabe);
    std::vector<double> reopen;
    double firstOpen = 0;
    for (int round = 0; round < 21; ++round) {
        list->setFocus();
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(list, Qt::Key_F9);
        static_cast<QWidget*>(form->Schritt->Peer().Native())->repaint();
        const double ms = clock.nsecsElapsed() / 1e6;
        if (round == 0) {
            firstOpen = ms;
        } else {
            reopen.push_back(ms);
        }
    }
    std::printf(
        "step view, F9 to painted view: first %.1f ms, again median %.1f ms; "
        "main window made and painted: %.1f ms\n",
        firstOpen, Median(reopen), mainForm);
    QWidget* view = static_cast<QWidget*>(form->Schritt->Peer().Native());
    QWidget* grid = Widget(*form->Schritt->Gitter);
    grid->setFocus();
    const int before = form->Schritt->Position();
    QTest::keyClick(grid, Qt::Key_Right);
    if (form->Schritt->Position() != before + 1) {
        std::printf("the grid did not take the key: no step timed\n");
        return 1;
    }
    std::vector<double> step;
    for (int round = 0; round < 200; ++round) {
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(grid, round % 2 == 0 ? Qt::Key_Right : Qt::Key_Left);
        view->repaint();
        step.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("one step with its repaint: median %.2f ms (a 60 Hz frame: 16.7 ms)\n",
                Median(step));
    std::printf("a trace of a 255-byte text: %zu bytes of steps (256 x %zu + 255 x %zu)\n",
                256 * sizeof(cipher::ScheduleStep) + 255 * sizeof(cipher::KeystreamStep),
                sizeof(cipher::ScheduleStep), sizeof(cipher::KeystreamStep));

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
