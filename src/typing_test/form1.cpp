#include "typing_test/form1.h"

#include "shell/registry.h"
#include "shell/tot1.h"
#include "shell/ui.h"

#include <QAction>

namespace qhjx {

std::unique_ptr<QWidget> Form1::createWindow()
{
    auto window = std::make_unique<ui::FormWindow>(QStringLiteral("Form1"), QStringLiteral("测试"), ui::lightGreen);
    connect(window->addMenuItem(QStringLiteral("csfh"), QStringLiteral("返回主菜单")), &QAction::triggered, this,
            &Form1::csfh_Click);
    connect(window->addMenuItem(QStringLiteral("csexit"), QStringLiteral("退出")), &QAction::triggered, this,
            &Form1::csexit_Click);
    return window;
}

void Form1::csfh_Click()
{
    forms.tot1().show();
    forms.form1().hide();
    elapsedSeconds = 0;
}

void Form1::csexit_Click()
{
    forms.endProgram();
}

} // namespace qhjx
