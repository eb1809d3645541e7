// Where the learner clicks: the screen positions of the start window's
// button, of every item of the main menu, and of the return item of every
// window that has one, for tools/bench-startup to click on the real program.
// Run on the same display as the program (same screen, fonts and dpi); the
// windows open at the top-left corner of a screen without a window manager.
//
// Output, one line each: <window> <item> <x> <y>

#include "drills/codes/form2.h"
#include "drills/codes/sub10.h"
#include "drills/codes/sub11.h"
#include "drills/codes/sub13.h"
#include "drills/codes/sub9.h"
#include "drills/engine/random.h"
#include "drills/roots/sub1.h"
#include "drills/roots/sub8.h"
#include "drills/vocab/sub12.h"
#include "drills/vocab/sub2.h"
#include "drills/vocab/sub4.h"
#include "shell/registry.h"
#include "shell/start.h"
#include "shell/tot1.h"
#include "typing_test/form1.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QThread>

#include <cstdio>

using namespace qhjx;

namespace {

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

void print(const char* window, const QString& item, QPoint at)
{
    std::printf("%s %s %d %d\n", window, qPrintable(item), at.x(), at.y());
}

void printMenu(const char* window, Form& form, bool all)
{
    form.show();
    settle(200);
    auto* main = qobject_cast<QMainWindow*>(form.window());
    if (!main)
        return;
    QMenuBar* bar = main->menuBar();
    for (QAction* action : bar->actions()) {
        if (action->objectName().startsWith(QLatin1String("spacer")))
            continue;
        print(window, action->objectName(), bar->mapToGlobal(bar->actionGeometry(action).center()));
        if (!all)
            break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ClockRandom random;
    Registry forms(QStringLiteral(QHJX_DATA_DIR), random);

    forms.start().show();
    settle(300);
    auto* button = forms.start().window()->findChild<QPushButton*>(QStringLiteral("Command1"));
    print("start", QStringLiteral("Command1"), button->mapToGlobal(button->rect().center()));

    printMenu("tot1", forms.tot1(), true);
    // The first item of each of these windows is "返回主菜单".
    printMenu("sub1", forms.sub1(), false);
    printMenu("sub8", forms.sub8(), false);
    printMenu("sub9", forms.sub9(), false);
    printMenu("sub10", forms.sub10(), false);
    printMenu("sub11", forms.sub11(), false);
    printMenu("sub13", forms.sub13(), false);
    printMenu("Form2", forms.form2(), false);
    printMenu("sub2", forms.sub2(), false);
    printMenu("sub4", forms.sub4(), false);
    printMenu("sub12", forms.sub12(), false);
    printMenu("Form1", forms.form1(), false);
    std::fflush(stdout);
    std::_Exit(0);
}
