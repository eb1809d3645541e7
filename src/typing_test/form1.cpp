#include "typing_test/form1.h"

#include "shell/registry.h"
#include "shell/tot1.h"
#include "typing_test/cp936.h"
#include "typing_test/text_area.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace qhjx {

namespace {

// The whole file decoded from code page 936, or nothing when it cannot be
// opened or read. A file of 0 bytes is read as it is: an empty text.
std::optional<QString> readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return decodeCp936(bytes);
}   // the file is closed here on every path

} // namespace

Form1Window::Form1Window()
    : ui::FormWindow(QStringLiteral("Form1"), QStringLiteral("测试"), ui::lightGreen)
{
    QWidget* a = area();
    ui::LabelLook caption = ui::labelLook(14.25, false, true);
    caption.transparent = true;
    const ui::LabelLook speed = ui::labelLook(21.75, false, true, ui::lightRed, Qt::AlignRight | Qt::AlignVCenter);
    ui::LabelLook accuracy = speed;
    accuracy.align = Qt::AlignCenter;

    // Made in the tab order: Command1, Text1, Text2, Command2.
    Command1 = ui::button(a, QStringLiteral("Command1"), QStringLiteral("开始测试"), ui::rect(990, 3735, 1215, 495));
    Text1 = new TextArea(a, QStringLiteral("Text1"), ui::rect(600, 135, 10815, 3480), 14.25);
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setFocusPolicy(Qt::StrongFocus);
    Text2 = new TextArea(a, QStringLiteral("Text2"), ui::rect(585, 4365, 10815, 3525), 14.25);
    Command2 = ui::button(a, QStringLiteral("Command2"), QStringLiteral("正确率"), ui::rect(8730, 3735, 1185, 510));
    setTabOrder(Command1, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command2);

    Label2 = new ui::Label(a, QStringLiteral("Label2"), QStringLiteral("速度(字/分钟)："),
                           ui::rect(3975, 3840, 2160, 285), caption);
    Label1 = new ui::Label(a, QStringLiteral("Label1"), QStringLiteral(" "), ui::rect(6570, 3735, 225, 435), speed);
    Label4 = new ui::Label(a, QStringLiteral("Label4"), QStringLiteral(" "), ui::rect(6600, 3720, 225, 435), speed);
    Label4->setShown(false);
    Label5 = new ui::Label(a, QStringLiteral("Label5"), QStringLiteral("0%"), ui::rect(10260, 3780, 450, 435),
                           accuracy);

    // The window opens with the focus on "开始测试".
    Command1->setFocus();
    Timer1 = addTimer(1000);
}

std::unique_ptr<QWidget> Form1::createWindow()
{
    auto window = std::make_unique<Form1Window>();
    ui = window.get();
    connect(window->addMenuItem(QStringLiteral("csfh"), QStringLiteral("返回主菜单")), &QAction::triggered, this,
            &Form1::csfh_Click);
    connect(window->addMenuItem(QStringLiteral("csexit"), QStringLiteral("退出")), &QAction::triggered, this,
            &Form1::csexit_Click);
    connect(window->Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(window->Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(window->Text2, &TextArea::changed, this, &Form1::Text2_Change);
    connect(window->Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    return window;
}

QString charsPerMinute(qint64 n, qint64 s)
{
    return QString::number(60 * n / s);
}

void Form1::Command1_Click()
{
    ui->Label1->setShown(true);
    ui->Label4->setShown(false);
    textFileNumber = textFileNumber + 1;
    const QString path = forms.dataPath(QString::number(textFileNumber) + QStringLiteral(".txt"));
    // A text that cannot be read is passed over in silence: the text on show
    // is tested again.
    if (const std::optional<QString> text = readText(path))
        ui->Text1->setText(*text);
    // Emptying a box that holds text runs Text2_Change, still with the
    // previous test's length.
    ui->Text2->setText(QString());
    ui->Text2->setFocus();
    elapsedSeconds = 0;
    sourceLength = qint32(ui->Text1->length());
    ui->Text2->setMaxLength(sourceLength);
    matchCount = 0;
    ui->Label5->setCaption(QStringLiteral("0%"));
}

void Form1::Timer1_Timer()
{
    elapsedSeconds = elapsedSeconds + 1;
    const qsizetype typed = ui->Text2->length();
    ui->Label1->setCaption(charsPerMinute(typed, elapsedSeconds));
    if (typed == sourceLength - 1) {
        const qint32 finalSeconds = elapsedSeconds;
        ui->Label1->setShown(false);
        ui->Label4->setShown(true);
        ui->Label4->setCaption(charsPerMinute(typed, finalSeconds));
    }
}

void Form1::ShowAccuracy()
{
    matchCount = 0;
    const QString source = ui->Text1->text();
    const QString typed = ui->Text2->text();
    for (qsizetype p = 0; p < source.size(); ++p) {
        if (p < typed.size() && typed[p] == source[p])
            matchCount = matchCount + 1;
    }
    // Before the first test, and with an empty source text, there is no
    // share to take: the accuracy stays at "0%".
    if (sourceLength == 0) {
        ui->Label5->setCaption(QStringLiteral("0%"));
        return;
    }
    const double share = double(matchCount) / double(sourceLength);
    ui->Label5->setCaption(QStringLiteral(" ") + QString::number(qint64(share * 100)) + QStringLiteral("%"));
}

void Form1::Text2_Change()
{
    if (ui->Text2->length() == sourceLength)
        ShowAccuracy();
}

void Form1::Command2_Click()
{
    ShowAccuracy();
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
