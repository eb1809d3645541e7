/*
 * Builds the main window with its menu row and turns menu clicks into changes of which windows are
 * on screen. Each drill, test or help item shows its target through the registry, and some also
 * hide a set of other windows; the sets differ from item to item, and a few include the main
 * window itself. Naming a form creates its object when there is none yet, so a hide needs no null
 * check.
 */
#include "shell/tot1.h"

#include "drills/codes/form2.h"
#include "drills/codes/sub10.h"
#include "drills/codes/sub11.h"
#include "drills/codes/sub13.h"
#include "drills/codes/sub9.h"
#include "drills/roots/sub1.h"
#include "drills/roots/sub8.h"
#include "drills/vocab/sub12.h"
#include "drills/vocab/sub2.h"
#include "drills/vocab/sub4.h"
#include "shell/registry.h"
#include "shell/sub5.h"
#include "shell/ui.h"
#include "typing_test/form1.h"

#include <QAction>

namespace qhjx {

std::unique_ptr<QWidget> Tot1::createWindow()
{
    auto window = std::make_unique<ui::FormWindow>(QStringLiteral("tot1"),
                                                   QStringLiteral("青禾键训练习软件1.0"), QColor());
    window->setPicture(QPixmap(QStringLiteral(":/pictures/tot1.jpg")));

    // Holds the local `window` by reference, so it may be called only inside createWindow; connect
    // copies `handler`, so the connections outlast it.
    const auto item = [&](const char* name, const char* caption, void (Tot1::*handler)()) {
        QAction* action = window->addMenuItem(QString::fromLatin1(name), QString::fromUtf8(caption));
        connect(action, &QAction::triggered, this, handler);
    };
    // The order of the calls is the order in the row: twelve items, seven blanks, then help.
    item("QHKJ", "五笔口诀", &Tot1::QHKJ_Click);
    item("menu1", "字根", &Tot1::menu1_Click);
    item("JMZ", "键名字", &Tot1::JMZ_Click);
    item("CZZG", "成字字根", &Tot1::CZZG_Click);
    item("YJJM", "一级简码", &Tot1::YJJM_Click);
    item("erjjm", "二级简码", &Tot1::erjjm_Click);
    item("sbm", "识别码", &Tot1::sbm_Click);
    item("menu2", "常用字", &Tot1::menu2_Click);
    item("menu3", "常用词", &Tot1::menu3_Click);
    item("menu6", "生僻字", &Tot1::menu6_Click);
    item("cs", "测试", &Tot1::cs_Click);
    item("exit", "退出", &Tot1::exit_Click);
    // Seven blank items set "帮助" apart at the end of the row; they do
    // nothing. Empty, each is only as wide as an item's padding, so that the
    // twenty items stand in one row on an 800-pixel-wide screen.
    for (int i = 1; i <= 7; ++i)
        window->addMenuItem(QStringLiteral("spacer%1").arg(i), QString());
    item("menu4", "帮助", &Tot1::menu4_Click);
    return window;
}

void Tot1::Form_Load()
{
    forms.tot1().show();
}

void Tot1::QHKJ_Click()
{
    forms.sub1().show();
}

void Tot1::menu1_Click()
{
    forms.sub8().show();
    forms.sub2().hide();
    forms.sub4().hide();
    forms.sub5().hide();
}

void Tot1::JMZ_Click()
{
    forms.tot1().hide();
    forms.sub1().hide();
    forms.sub2().hide();
    forms.sub4().hide();
    forms.sub5().hide();
    forms.sub9().show();
}

void Tot1::CZZG_Click()
{
    forms.sub10().show();
}

// Hides what JMZ_Click hides, the main window included, and sub9 as well.
void Tot1::YJJM_Click()
{
    forms.tot1().hide();
    forms.sub1().hide();
    forms.sub2().hide();
    forms.sub4().hide();
    forms.sub5().hide();
    forms.sub9().hide();
    forms.sub11().show();
}

void Tot1::erjjm_Click()
{
    forms.sub13().show();
}

void Tot1::sbm_Click()
{
    forms.form2().show();
}

// This and menu3_Click swap sub2 and sub4: the later click decides which of the two is on screen.
void Tot1::menu2_Click()
{
    forms.sub1().hide();
    forms.sub2().show();
    forms.sub4().hide();
    forms.sub5().hide();
}

void Tot1::menu3_Click()
{
    forms.sub1().hide();
    forms.sub2().hide();
    forms.sub4().show();
    forms.sub5().hide();
}

void Tot1::menu6_Click()
{
    forms.tot1().hide();
    forms.sub1().hide();
    forms.sub2().hide();
    forms.sub4().hide();
    forms.sub5().hide();
    forms.sub12().show();
}

void Tot1::cs_Click()
{
    forms.form1().show();
}

// Goes straight to endProgram, which sets the ended flag and calls onEnd if one is set.
void Tot1::exit_Click()
{
    forms.endProgram();
}

void Tot1::menu4_Click()
{
    // Placed and filled before the show, so the window comes up in position with its text.
    forms.sub5().place(3000, 2000);
    // The label turns the leading carriage return into a line feed, so the text starts on its
    // second line.
    forms.sub5().setText(QStringLiteral(
        "\r     在使用本软件进行口诀、字根练习时，不要将五笔输入法打开，进行其它项目练习时，需要打开一种五笔输入法。"));
    forms.sub1().hide();
    forms.sub2().hide();
    forms.sub4().hide();
    forms.sub5().show();
}

} // namespace qhjx
