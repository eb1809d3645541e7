// The windows' layout on a real display: every control of every window
// stands at its place in twips, turned into pixels at the screen's
// resolution, with its design caption, font size and visibility, right
// after the window is loaded over the shipped drill material. Each window
// is also photographed as loaded and once more after it has been shown and
// activated, into screenshots/ beside the build tree's bin/.
//
// The places below are written out from the window designs, one table per
// window, and are deliberately not taken from the drills' own control
// tables.

#include "drills/codes/form2.h"
#include "drills/codes/sub10.h"
#include "drills/codes/sub11.h"
#include "drills/codes/sub13.h"
#include "drills/codes/sub9.h"
#include "drills/engine/random.h"
#include "drills/engine/workbook.h"
#include "drills/roots/sub1.h"
#include "drills/roots/sub8.h"
#include "drills/vocab/sub12.h"
#include "drills/vocab/sub2.h"
#include "drills/vocab/sub4.h"
#include "shell/registry.h"
#include "shell/start.h"
#include "shell/sub5.h"
#include "shell/tot1.h"
#include "shell/ui.h"
#include "typing_test/form1.h"
#include "typing_test/text_area.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>

using namespace qhjx;

namespace {

// How a control's size is given: Fixed controls keep the design size; a
// label sized to its caption keeps only its top-left corner.
enum Fit { Fixed, Auto };
// What the control itself is set to, whether or not its window is on screen.
enum Shown { Visible, Hidden };

// One expected control. A row is checked as far as its values allow: the position only when `left`
// is not negative, the size only when the row is also Fixed, the font size only when `points` is
// above 0. The presence, visibility, font face and caption are checked for each row except
// "Data1", for which a widget is optional and must merely be hidden.
struct Place {
    const char* control;
    // Auto rows may carry a width and height too, but these are never compared; some tables write
    // 0 there.
    int left, top, width, height;   // twips; left < 0: no place to check (a hidden carrier)
    Fit fit;
    double points;                  // 0: not checked
    // UTF-8, and compared exactly: " " and "" are different captions. When `column` is set, the
    // workbook's value takes its place and this text is not compared.
    const char* caption;            // design caption or text
    // Matched exactly against the header row, so a trailing blank counts: "代码 " and "代码" are two
    // different columns.
    const char* column = nullptr;   // bound column: the control shows the workbook's first item row
    // Comes last so that rows for visible controls can leave it out. A hidden control with no
    // bound column has to write nullptr for `column` first, as Label4 of Form1 does.
    Shown shown = Visible;
};
using Places = std::vector<Place>;

// Replaces the entries named in `changes` and adds those that are new.
Places with(Places table, const Places& changes)
{
    // `table` is the function's own copy, so keyNameWindow stays as it is for the next design
    // built on it. For sub2, the Label1 and Label13 rows are replaced where they stand, and
    // Label16, which the base table lacks, goes to the end.
    for (const Place& change : changes) {
        // qstrcmp compares the names' text, not their addresses. The search is done anew for each
        // change, because push_back may move the rows and make an older iterator invalid. A match
        // replaces the whole row, so a change must repeat the fields that stay the same, `column`
        // included.
        auto at = std::find_if(table.begin(), table.end(),
                               [&](const Place& p) { return qstrcmp(p.control, change.control) == 0; });
        if (at != table.end())
            *at = change;
        else
            table.push_back(change);
    }
    return table;
}

// The key-name-character window, on which the input-method drills are built.
const Places keyNameWindow = {
    {"Label13", 2400, 1800, 1140, 495, Fixed, 14.25, "键名字"},
    {"Label1", 4560, 1320, 1665, 1740, Fixed, 72, " ", "键名字"},
    {"Text1", 4560, 3720, 1665, 1740, Fixed, 72, " "},
    {"Label12", 2160, 3600, 1335, 375, Fixed, 10.5, "速度:(字/分)"},
    {"Label11", 2160, 4080, 1335, 975, Fixed, 42, "0"},
    {"Label5", 4680, 6120, 540, 180, Auto, 9, "提示："},
    {"Label2", 4680, 6360, 480, 960, Auto, 48, " ", "五笔码"},
    {"Label6", 6960, 1320, 780, 225, Auto, 9, "第一字根"},
    {"Label3", 6960, 1560, 270, 465, Auto, 20.25, " ", "五笔码"},
    {"Label7", 6960, 2880, 780, 225, Auto, 9, "第二字根"},
    {"Label4", 6960, 3120, 270, 465, Auto, 20.25, " ", "五笔码"},
    {"Label8", 6960, 4440, 780, 225, Auto, 9, "第三字根"},
    {"Label9", 6960, 4680, 270, 465, Auto, 20.25, " ", "五笔码"},
    {"Label15", 6960, 6000, 780, 240, Auto, 9, "第四字根"},
    {"Label14", 6960, 6240, 270, 465, Auto, 20.25, " ", "五笔码"},
    {"Text2", 2880, 240, 1215, 495, Fixed, 0, "Text2", "代码 ", Hidden},
    {"Data1", -1, 0, 0, 0, Fixed, 0, "", nullptr, Hidden},
};

// Everything expected of one window. `name` ties three things together: the test row, the key in
// LayoutTest::byName and the file name of the pictures. A new design therefore needs an entry in
// byName under the same spelling.
struct WindowDesign {
    const char* name;
    const char* title;
    // An invalid colour, as the start and main windows have, leaves the background unchecked.
    QColor background;                          // invalid: a picture, not a colour
    // A null name marks a spacer: its object name is not compared, and its caption is trimmed
    // before it is compared with "".
    std::vector<std::pair<const char*, const char*>> menu;   // name, caption; in order
    // Controls are looked up by name, so the order of the rows affects only the order of the
    // reported problems.
    Places controls;
    // Must be set if any row has a `column`. Without it the header stays empty and each bound
    // control is reported as having no such column.
    const char* workbook = nullptr;             // what the bound controls show at load
};

const QColor lightGreen(192, 255, 192);

// The table is built on the first call and then lives to the end of the program, so design() can
// hand out references into it. The order of the windows here is the order of the test rows made
// from it.
const std::vector<WindowDesign>& designs()
{
    // The main window's menu has twenty entries: twelve named items, seven spacers and "帮助".
    // mainMenuInOneRow() counts on this order, reading "退出" at index 11 and "帮助" at index 19, so a
    // change to the menu has to be made there as well.
    static const std::vector<WindowDesign> all = {
        {"start", "青禾键训练习软件1.0", QColor(), {},
         {
             {"Label1", 600, 960, 3840, 1005, Auto, 48, "青禾键训"},
             {"Command1", 960, 3600, 1935, 495, Fixed, 14.25, "开　始"},
         }},
        {"tot1", "青禾键训练习软件1.0", QColor(),
         {{"QHKJ", "五笔口诀"}, {"menu1", "字根"}, {"JMZ", "键名字"}, {"CZZG", "成字字根"},
          {"YJJM", "一级简码"}, {"erjjm", "二级简码"}, {"sbm", "识别码"}, {"menu2", "常用字"},
          {"menu3", "常用词"}, {"menu6", "生僻字"}, {"cs", "测试"}, {"exit", "退出"},
          {nullptr, ""}, {nullptr, ""}, {nullptr, ""}, {nullptr, ""}, {nullptr, ""}, {nullptr, ""},
          {nullptr, ""}, {"menu4", "帮助"}},
         {}},
        {"sub5", "帮助", QColor(255, 255, 128), {},
         {
             {"Label1", 720, 360, 5655, 4095, Fixed, 14.25, ""},
         }},
        {"sub1", "五笔字根口诀练习", lightGreen, {{"men1", "返回主菜单"}, {"exit1", "退出"}},
         {
             {"Label6", 4560, 960, 1140, 240, Auto, 9, "五笔字根口诀"},
             {"Label3", 4560, 1320, 270, 465, Auto, 20.25, " ", "五笔码"},
             {"Label9", 3720, 2640, 615, 1695, Fixed, 27.75, "键名字"},
             {"Label1", 4560, 2640, 1665, 1740, Fixed, 72, " ", "常用字"},
             {"Text1", 6600, 2640, 1665, 1740, Fixed, 72, " "},
             {"Label10", 3720, 4440, 630, 465, Auto, 14.25, "字根"},
             {"Label8", 4560, 4440, 1320, 465, Auto, 20.25, "Label8", "基本字根"},
             {"Label7", 4680, 5040, 540, 180, Auto, 9, "区位键"},
             {"Label5", 5760, 5040, 540, 180, Auto, 9, "字母键"},
             {"Label13", 3720, 5280, 630, 345, Auto, 14.25, "提示"},
             {"Label4", 4560, 5280, 540, 1020, Auto, 48, " ", "代码 "},
             {"Label2", 5760, 5280, 540, 1020, Auto, 48, " ", "五笔码"},
             {"Label12", 1080, 3120, 1335, 375, Fixed, 10.5, "速度:(字/分)"},
             {"Label11", 1080, 3600, 1335, 975, Fixed, 42, "0"},
             {"Text2", -1, 0, 0, 0, Fixed, 0, "Text2", "代码 ", Hidden},
             {"Data1", -1, 0, 0, 0, Fixed, 0, "", nullptr, Hidden},
         },
         "kj.xls"},
        {"sub8", "常用字根练习", lightGreen, {{"return8", "返回主菜单"}, {"exit8", "退出"}},
         {
             {"Label6", 4560, 960, 1140, 240, Auto, 9, "五笔字根口诀"},
             {"Label3", 4560, 1320, 270, 465, Auto, 20.25, " ", "五笔码"},
             {"Label9", 3720, 2640, 615, 1695, Fixed, 26.25, "字  根"},
             {"Label1", 4560, 2655, 1665, 1740, Fixed, 72, " ", "常用字"},
             {"Text1", 6600, 2640, 1665, 1740, Fixed, 72, " "},
             {"Label7", 4545, 5040, 540, 180, Auto, 9, "区位键"},
             {"Label5", 5760, 5040, 540, 180, Auto, 9, "字母键"},
             {"Label13", 3720, 5280, 630, 345, Auto, 14.25, "提示"},
             {"Label4", 4560, 5280, 540, 1020, Auto, 48, " ", "代码 "},
             {"Label2", 5760, 5310, 540, 1020, Auto, 48, " ", "五笔码"},
             {"Label12", 1080, 3600, 1335, 375, Fixed, 10.5, "速度:(字/分)"},
             {"Label11", 1080, 4080, 1335, 975, Fixed, 42, ""},
             {"Text2", -1, 0, 0, 0, Fixed, 0, "Text2", "代码 ", Hidden},
             {"Data1", -1, 0, 0, 0, Fixed, 0, "", nullptr, Hidden},
         },
         "zg.xls"},
        {"sub9", "键名字", lightGreen, {{"menu2", "返回主菜单"}, {"exit2", "退出"}}, keyNameWindow, "jmz.xls"},
        {"sub10", "成字字根", lightGreen, {{"menu2", "返回主菜单"}, {"exit2", "退出"}},
         with(keyNameWindow,
              {
                  {"Label13", 2520, 1920, 1260, 375, Fixed, 14.25, "成字字根"},
                  {"Label1", 4560, 1320, 1665, 1740, Fixed, 72, " ", "成字字根"},
              }),
         "czzg.xls"},
        {"sub11", "一级简码", lightGreen, {{"menu2", "返回主菜单"}, {"exit2", "退出"}},
         with(keyNameWindow,
              {
                  {"Label13", 2400, 1800, 1260, 495, Fixed, 14.25, "一级简码"},
                  {"Label1", 4560, 1320, 1665, 1740, Fixed, 72, " ", "一级简码　"},
                  {"Label5", 5040, 6000, 540, 180, Auto, 9, "提示："},
                  {"Label2", 5040, 6240, 480, 960, Auto, 48, " ", "五笔码"},
              }),
         "yjjm.xls"},
        {"sub13", "二级简码", lightGreen, {{"menu2", "返回主菜单"}, {"exit2", "退出"}},
         with(keyNameWindow,
              {
                  {"Label13", 2490, 1800, 1200, 345, Auto, 14.25, "二级简码"},
                  {"Label1", 4560, 1320, 1665, 1740, Fixed, 72, " ", "二级码"},
                  {"Label2", 4560, 6240, 480, 960, Auto, 48, " ", "代码"},
                  {"Label5", 4560, 6000, 540, 180, Auto, 9, "提示："},
                  {"Text2", -1, 0, 0, 0, Fixed, 0, "Text2", "代码 ", Hidden},
              }),
         "erjjm.xls"},
        {"Form2", "识别码", lightGreen, {{"menu", "返回主菜单"}, {"exit", "退出"}},
         {
             {"Label13", 1800, 1800, 1350, 375, Fixed, 14.25, "单　字"},
             {"Label1", 4200, 1200, 1665, 1740, Fixed, 72, " ", "字"},
             {"Text1", 4200, 3600, 1665, 1740, Fixed, 72, " "},
             {"Label12", 1800, 3480, 1335, 375, Fixed, 10.5, "速度:(字/分)"},
             {"Label11", 1800, 3960, 1335, 975, Fixed, 42, "0"},
             {"Label5", 3915, 5910, 540, 180, Auto, 9, "编码："},
             {"Label2", 3915, 6240, 480, 960, Auto, 48, " ", "编码"},
             {"Label16", 5355, 5910, 720, 180, Auto, 9, "识别码："},
             {"Label10", 5400, 6240, 480, 960, Auto, 48, " ", "识别码"},
             {"Label6", 6600, 1200, 780, 225, Auto, 9, "第一字根"},
             {"Label7", 6600, 2760, 780, 225, Auto, 9, "第二字根"},
             {"Label8", 6600, 4320, 780, 225, Auto, 9, "第三字根"},
             {"Label15", 6600, 5880, 780, 240, Auto, 9, "第四字根"},
             {"Label3", 6600, 1440, 270, 465, Auto, 20.25, " ", "五笔码"},
             {"Label4", 6600, 3000, 270, 465, Auto, 20.25, " ", "五笔码"},
             {"Label9", 6600, 4560, 270, 465, Auto, 20.25, " ", "五笔码"},
             {"Label14", 6600, 6120, 270, 465, Auto, 20.25, " ", "五笔码"},
             {"Text2", 2520, 120, 1215, 495, Fixed, 0, "Text2", "代码 ", Hidden},
             {"Data1", -1, 0, 0, 0, Fixed, 0, "", nullptr, Hidden},
         },
         "sbm.xls"},
        {"sub2", "常用字", lightGreen, {{"menu2", "返回主菜单"}, {"exit2", "退出"}},
         with(keyNameWindow,
              {
                  {"Label1", 4560, 1320, 1665, 1740, Fixed, 72, " ", "常用字"},
                  {"Label16", 2160, 1560, 780, 240, Auto, 9, "简码级别"},
                  {"Label13", 2160, 1920, 780, 615, Fixed, 24, " "},
              }),
         "cyz.xls"},
        {"sub4", "常用词", lightGreen, {{"men4", "返回主菜单"}, {"exit4", "退出"}},
         {
             {"Label1", 2280, 1320, 5145, 1140, Fixed, 48, " ", "常用字"},
             {"Text1", 2280, 2880, 5145, 1005, Fixed, 48, " "},
             {"Label12", 480, 1800, 1335, 375, Fixed, 10.5, "速度:(字/分)"},
             {"Label11", 480, 2280, 1335, 975, Fixed, 42, ""},
             {"Label5", 3720, 4080, 0, 0, Auto, 9, "提示："},
             {"Label2", 3720, 4320, 0, 0, Auto, 48, " ", "五笔码"},
             {"Label6", 8160, 840, 0, 0, Auto, 9, "第一字根"},
             {"Label3", 8160, 1080, 0, 0, Auto, 20.25, " ", "五笔码"},
             {"Label7", 8160, 2400, 0, 0, Auto, 9, "第二字根"},
             {"Label4", 8160, 2640, 0, 0, Auto, 20.25, " ", "五笔码"},
             {"Label8", 8160, 3960, 0, 0, Auto, 9, "第三字根"},
             {"Label9", 8160, 4200, 0, 0, Auto, 20.25, " ", "五笔码"},
             {"Label15", 8160, 5520, 0, 0, Auto, 9, "第四字根"},
             {"Label14", 8160, 5760, 0, 0, Auto, 20.25, " ", "五笔码"},
             {"Data1", -1, 0, 0, 0, Fixed, 0, "", nullptr, Hidden},
         },
         "cyc.xls"},
        {"sub12", "生僻字", lightGreen, {{"menu2", "返回主菜单"}, {"exit2", "退出"}},
         {
             {"Label13", 2400, 1800, 1140, 495, Fixed, 14.25, "生僻字"},
             {"Label1", 4560, 1320, 1665, 1740, Fixed, 72, " ", "生僻字"},
             {"Text1", 4560, 3720, 1665, 1740, Fixed, 72, " "},
             {"Text2", 2880, 240, 1215, 495, Fixed, 0, "Text2", "代码", Hidden},
             {"Label12", 2160, 3600, 1335, 375, Fixed, 10.5, "速度:(字/分)"},
             {"Label11", 2160, 4080, 1335, 975, Fixed, 42, "0"},
             {"Label5", 4560, 6000, 0, 0, Auto, 9, "提示："},
             {"Label2", 4560, 6240, 0, 0, Auto, 48, " ", "代码"},
             {"Label6", 6960, 1320, 0, 0, Auto, 9, "第一字根"},
             {"Label3", 6960, 1560, 0, 0, Auto, 20.25, "", "五笔码"},
             {"Label7", 6960, 2880, 0, 0, Auto, 9, "第二字根"},
             {"Label4", 6960, 3120, 0, 0, Auto, 20.25, " ", "五笔码"},
             {"Label8", 6960, 4440, 0, 0, Auto, 9, "第三字根"},
             {"Label9", 6960, 4680, 0, 0, Auto, 20.25, " ", "五笔码"},
             {"Label15", 6960, 6000, 0, 0, Auto, 9, "第四字根"},
             {"Label14", 6960, 6240, 0, 0, Auto, 20.25, " ", "五笔码"},
             {"Data1", -1, 0, 0, 0, Fixed, 0, "", nullptr, Hidden},
         },
         "spz.xls"},
        {"Form1", "测试", lightGreen, {{"csfh", "返回主菜单"}, {"csexit", "退出"}},
         {
             {"Text1", 600, 135, 10815, 3480, Fixed, 14.25, ""},
             {"Command1", 990, 3735, 1215, 495, Fixed, 0, "开始测试"},
             {"Label2", 3975, 3840, 2160, 285, Auto, 14.25, "速度(字/分钟)："},
             {"Label1", 6570, 3735, 225, 435, Auto, 21.75, " "},
             {"Label4", 6600, 3720, 225, 435, Auto, 21.75, " ", nullptr, Hidden},
             {"Command2", 8730, 3735, 1185, 510, Fixed, 0, "正确率"},
             {"Label5", 10260, 3780, 450, 435, Auto, 21.75, "0%"},
             {"Text2", 585, 4365, 10815, 3525, Fixed, 14.25, ""},
         }},
    };
    return all;
}

// Reads the text by the kind of control; the first kind that fits decides. A control of no known
// kind gives a text that no table contains, so it turns up as a caption mismatch.
QString captionOf(const QWidget* w)
{
    if (auto* c = dynamic_cast<const ui::Captioned*>(w))
        return c->caption();
    if (auto* b = qobject_cast<const QPushButton*>(w))
        return b->text();
    if (auto* t = dynamic_cast<const TextArea*>(w))
        return t->text();
    return QStringLiteral("<no caption>");
}

// The quotes make blank captions visible in a message: " " and "" would otherwise look alike.
QString shown(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// One registry serves all the test functions, so windows stay loaded from one to the next. Qt Test
// runs the slots in the order they are declared, and that order matters: designLayout() needs each
// window at its first load, so it has to stand before the functions that show them.
class LayoutTest : public QObject {
    Q_OBJECT

    ClockRandom random;
    // Declared after `random`, which is handed to it, and so destroyed before it.
    std::unique_ptr<Registry> forms;
    // Holds functions, not forms, so a form is asked of the registry only when its own row runs.
    // The functions refer to the object in `forms` and may be called only while that registry
    // exists.
    std::map<QString, std::function<Form&()>> byName;
    // Set in initTestCase(); save() depends on it.
    QDir shots;
    // Starting values only: initTestCase() replaces them with the screen's before any place is
    // worked out.
    double dpiX = 96, dpiY = 96;

    // An inch has 1440 twips, so at 96 dpi a pixel is 15 twips and 2400 twips become 160 px. At
    // other resolutions the result is rounded to the nearest pixel: at 120 dpi, 585 twips are
    // 48.75 and become 49.
    int pxX(int twips) const { return int(std::lround(twips * dpiX / 1440.0)); }
    // Uses the vertical resolution, which an X display may report differently from the horizontal
    // one.
    int pxY(int twips) const { return int(std::lround(twips * dpiY / 1440.0)); }

    // The reference points into the static table of designs() and stays valid for the whole run.
    static const WindowDesign& design(const QString& name)
    {
        for (const WindowDesign& d : designs())
            if (name == QLatin1String(d.name))
                return d;
        // qFatal() ends the program, so the function needs no return value after the loop.
        qFatal("no design for %s", qPrintable(name));
    }

    // A failed QVERIFY2 returns from this helper only. The failure is recorded, but the calling
    // test goes on, so designLayout() still reports its list of problems after a picture could not
    // be saved.
    void save(const QPixmap& picture, const QString& file)
    {
        // Tells a picture that could not be taken from one that could not be written: the first
        // message has the bare file name, the second the full path.
        QVERIFY2(!picture.isNull(), qPrintable(file));
        QVERIFY2(picture.save(shots.filePath(file)), qPrintable(shots.filePath(file)));
    }

    // The X server gives the focus to a window only on a real input event's
    // time; with no window manager, raise it as a click would.
    static void focusWindow(WId id)
    {
        // Returns when xdotool has ended, which does not mean that the program has already seen
        // the change of focus. The caller has to poll for the result, as activeScreenshots() does
        // with activeForm().
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), QString::number(id),
                                                      QStringLiteral("windowfocus"), QString::number(id)});
    }

    static QStringList designNames()
    {
        QStringList names;
        for (const WindowDesign& d : designs())
            names << QLatin1String(d.name);
        return names;
    }

private slots:
    // Runs once before all rows. If a check here fails, Qt Test runs none of the test functions,
    // so they can rely on `forms`, `byName`, `shots` and the resolution being set.
    void initTestCase()
    {
        // xdotool and the reading of screen pixels need a real X display. Under another platform
        // plugin, such as offscreen, the later steps would fail for reasons that have nothing to
        // do with the layout.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        // The logical resolution is also what Qt uses to turn point sizes into pixels, so places
        // and text are measured on the same scale.
        dpiX = screen->logicalDotsPerInchX();
        dpiY = screen->logicalDotsPerInchY();
        qInfo("logical resolution %.1f x %.1f dpi, screen %dx%d", dpiX, dpiY, screen->geometry().width(),
              screen->geometry().height());

        // The test program stands in bin/, so this names the directory beside it. mkpath() also
        // succeeds when the directory is already there, and pictures of the same name from an
        // earlier run are then overwritten.
        shots.setPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
        QVERIFY(shots.mkpath(QStringLiteral(".")));
        // Takes the "bin/.." out of the path, so that messages from save() show the plain
        // location.
        shots.setPath(QDir::cleanPath(shots.absolutePath()));

        forms = std::make_unique<Registry>(QStringLiteral(QHJX_DATA_DIR), random);
        // An empty handler: if the registry ends while windows are being hidden between rows,
        // nothing is done through this hook.
        forms->onEnd = [] {};
        // Reports go to the test log as warnings and do not by themselves fail a row.
        forms->onReport = [](const QString& message) { qWarning("report: %s", qPrintable(message)); };
        // The lambdas below capture `r` by reference, which binds them to the registry itself and
        // not to this local name, so they remain usable after the function returns.
        Registry& r = *forms;
        // The keys must be the names used in designs(), because at() throws for one that is not
        // here. Each lambda states `-> Form&` because a deduced return type would drop the
        // reference and try to return a copy of the window.
        byName = {
            {"start", [&r]() -> Form& { return r.start(); }}, {"tot1", [&r]() -> Form& { return r.tot1(); }},
            {"sub5", [&r]() -> Form& { return r.sub5(); }},   {"sub1", [&r]() -> Form& { return r.sub1(); }},
            {"sub8", [&r]() -> Form& { return r.sub8(); }},   {"sub9", [&r]() -> Form& { return r.sub9(); }},
            {"sub10", [&r]() -> Form& { return r.sub10(); }}, {"sub11", [&r]() -> Form& { return r.sub11(); }},
            {"sub13", [&r]() -> Form& { return r.sub13(); }}, {"Form2", [&r]() -> Form& { return r.form2(); }},
            {"sub2", [&r]() -> Form& { return r.sub2(); }},   {"sub4", [&r]() -> Form& { return r.sub4(); }},
            {"sub12", [&r]() -> Form& { return r.sub12(); }}, {"Form1", [&r]() -> Form& { return r.form1(); }},
        };
    }

    // Every window, checked right after its load: nothing has run in it yet
    // but its load step, so every caption is its design value, except the
    // controls bound to a workbook column, which show the first item row.
    void designLayout_data()
    {
        // One row per window, tagged with its name, so a failure in one window does not keep the
        // others from being checked, and a single window can be picked on the command line, as in
        // designLayout:sub9.
        QTest::addColumn<QString>("window");
        for (const QString& name : designNames())
            QTest::newRow(qPrintable(name)) << name;
    }

    // Differences are gathered in `problems` and reported together at the end, so one run shows
    // everything that is out of place in a window. Only what would make further checks pointless,
    // such as an unreadable workbook, stops the row at once.
    void designLayout()
    {
        QFETCH(QString, window);
        const WindowDesign& d = design(window);
        Form& form = byName.at(window)();
        // A window that has already been shown may have moved on from its design captions, so the
        // comparison holds for a first load only.
        QVERIFY2(!form.isLoaded(), "the window must be checked at its first load");
        // Loaded but not shown, so the activation step is left for activeScreenshots().
        form.load();
        auto* main = qobject_cast<QMainWindow*>(form.window());
        QVERIFY(main);
        auto* formWindow = dynamic_cast<ui::FormWindow*>(main);
        QVERIFY(formWindow);
        // The controls are direct children of this widget, so their geometry is relative to it and
        // the height of the menu bar does not enter into the places.
        QWidget* area = formWindow->area();

        QStringList problems;
        // Messages take the form "sub9.Label1: …", with the window's name first.
        const auto problem = [&](const QString& control, const QString& what) {
            problems << QStringLiteral("%1.%2: %3").arg(window, control, what);
        };

        if (main->windowTitle() != QString::fromUtf8(d.title))
            problem(QStringLiteral("title"), QStringLiteral("expected %1, is %2")
                                                 .arg(shown(QString::fromUtf8(d.title)), shown(main->windowTitle())));
        if (d.background.isValid() && area->palette().color(QPalette::Window) != d.background)
            problem(QStringLiteral("background"), QStringLiteral("expected %1, is %2")
                                                      .arg(d.background.name(),
                                                           area->palette().color(QPalette::Window).name()));

        // The menu bar: its items in order, spacers with blank captions.
        QList<QAction*> items;
        // Looked up with findChild() because QMainWindow::menuBar() would create an empty bar
        // where there is none. A window without a bar leaves `items` empty, which is what the
        // designs with no menu expect.
        if (auto* bar = main->findChild<QMenuBar*>())
            items = bar->actions();
        if (items.size() != qsizetype(d.menu.size()))
            problem(QStringLiteral("menu"), QStringLiteral("expected %1 items, has %2").arg(d.menu.size()).arg(items.size()));
        // Goes only as far as the shorter of the two lists: a wrong count has been reported above,
        // and the items both lists have are still compared.
        for (qsizetype i = 0; i < std::min(items.size(), qsizetype(d.menu.size())); ++i) {
            const auto& [name, caption] = d.menu[std::size_t(i)];
            if (name && items[i]->objectName() != QLatin1String(name))
                problem(QStringLiteral("menu"), QStringLiteral("item %1 is %2, expected %3")
                                                    .arg(i + 1).arg(items[i]->objectName(), QLatin1String(name)));
            const QString expected = QString::fromUtf8(caption);
            // A spacer's text is blanks, which trimming reduces to the "" of the design. A named
            // item is compared untrimmed, so stray blanks around its caption are reported.
            const QString actual = name ? items[i]->text() : items[i]->text().trimmed();
            if (actual != expected)
                problem(QStringLiteral("menu"), QStringLiteral("item %1 caption %2, expected %3")
                                                    .arg(i + 1).arg(shown(items[i]->text()), shown(expected)));
        }

        // The first item row of the workbook, for the bound controls.
        QStringList header, firstRow;
        if (d.workbook) {
            const WorkbookSheet sheet = readWorksheet(QDir(QStringLiteral(QHJX_DATA_DIR)).filePath(
                                                          QLatin1String(d.workbook)),
                                                      QStringLiteral("Sheet1"));
            // Two rows are the least that will do: rows[0] gives the column names and rows[1] the
            // values the bound controls must show.
            QVERIFY2(sheet.error == WorkbookError::None && sheet.rows.size() >= 2, d.workbook);
            header = sheet.rows[0];
            firstRow = sheet.rows[1];
        }

        for (const Place& p : d.controls) {
            const QString name = QLatin1String(p.control);
            // Limited to direct children, so a widget of the same name deeper inside another
            // control cannot be taken for it.
            QWidget* w = area->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
            if (qstrcmp(p.control, "Data1") == 0) {
                // The data source draws nothing; if it has a widget, it is hidden.
                if (w && !w->isHidden())
                    problem(name, QStringLiteral("shown, expected hidden"));
                continue;
            }
            // Everything below reads from the widget, so a missing one is reported and the loop
            // moves to the next control.
            if (!w) {
                problem(name, QStringLiteral("missing"));
                continue;
            }
            // isHidden() tells whether the control itself was hidden. isVisible() would be false
            // for all of them here, as the window is not on screen yet.
            if (w->isHidden() != (p.shown == Hidden))
                problem(name, p.shown == Hidden ? QStringLiteral("shown, expected hidden")
                                                : QStringLiteral("hidden, expected shown"));

            if (p.left >= 0) {
                const QRect g = w->geometry();
                const QPoint want(pxX(p.left), pxY(p.top));
                // One pixel of difference is allowed, which covers a place that was rounded
                // another way: 585 twips at 120 dpi are 48.75, giving 49 when rounded and 48 when
                // cut off.
                if (std::abs(g.x() - want.x()) > 1 || std::abs(g.y() - want.y()) > 1)
                    problem(name, QStringLiteral("at (%1, %2) px, expected (%3, %4) = (%5, %6) twips")
                                      .arg(g.x()).arg(g.y()).arg(want.x()).arg(want.y()).arg(p.left).arg(p.top));
                // The size of an Auto label follows its present text and font, so the design's
                // width and height say nothing about it.
                if (p.fit == Fixed) {
                    const QSize size(pxX(p.width), pxY(p.height));
                    if (std::abs(g.width() - size.width()) > 1 || std::abs(g.height() - size.height()) > 1)
                        problem(name, QStringLiteral("%1 x %2 px, expected %3 x %4 = %5 x %6 twips")
                                          .arg(g.width()).arg(g.height()).arg(size.width()).arg(size.height())
                                          .arg(p.width).arg(p.height));
                }
            }

            // qFuzzyCompare allows for the tiny error of floating-point sizes such as 20.25. A
            // font set in pixels has a point size of -1 and is reported.
            if (p.points > 0 && !qFuzzyCompare(w->font().pointSizeF(), p.points))
                problem(name, QStringLiteral("font %1 pt, expected %2 pt").arg(w->font().pointSizeF()).arg(p.points));
            // 宋体 everywhere but on the start window, whose two faces have a Kai substitute.
            const QString face = window == QLatin1String("start") ? QStringLiteral("AR PL UKai CN")
                                                                  : QStringLiteral("AR PL UMing CN");
            // QFontInfo names the font that is really in use, while QFont::family() would give
            // back only the one asked for. The check therefore needs both substitute fonts
            // installed.
            if (QFontInfo(w->font()).family() != face)
                problem(name, QStringLiteral("font %1, expected %2").arg(QFontInfo(w->font()).family(), face));

            QString expected = QString::fromUtf8(p.caption);
            if (p.column) {
                const qsizetype col = header.indexOf(QString::fromUtf8(p.column));
                if (col < 0) {
                    problem(name, QStringLiteral("workbook %1 has no column %2")
                                      .arg(QLatin1String(d.workbook), shown(QString::fromUtf8(p.column))));
                    // There is no value to expect without the column, so the caption check is
                    // skipped and only the missing column is reported.
                    continue;
                }
                // value() gives an empty string when the row is shorter than the header, so a
                // missing cell at the end of a row means an empty caption.
                expected = firstRow.value(col);
            }
            if (captionOf(w) != expected)
                problem(name, QStringLiteral("caption %1, expected %2%3")
                                  .arg(shown(captionOf(w)), shown(expected),
                                       p.column ? QStringLiteral(" (first row of %1)").arg(QLatin1String(p.column))
                                                : QString()));
        }

        // The window as loaded, at the size it opens with.
        main->resize(main->screen()->availableGeometry().size());
        // Lays the window out for the new size at once. It has not been shown, and the picture is
        // taken before the event loop gets a turn.
        if (QLayout* layout = main->layout())
            layout->activate();
        // grab() has the window paint itself into the picture, which works without showing it. It
        // comes before the final check, so a window with problems has its picture too.
        save(main->grab(), window + QStringLiteral(".png"));

        QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
    }

    // Every window once more on screen, after its activation has run.
    void activeScreenshots_data() { designLayout_data(); }

    // Takes each window through show, focus and activation before photographing it. The windows
    // come from the same registry as in designLayout(), so in a full run they are already loaded
    // here.
    void activeScreenshots()
    {
        QFETCH(QString, window);
        Form& form = byName.at(window)();
        if (window == QLatin1String("sub5")) {
            // The help window as the main menu opens it: placed and written.
            auto* item = forms->tot1().window()->findChild<QAction*>(QStringLiteral("menu4"));
            QVERIFY(item);
            // trigger() runs the connected handler directly, with no mouse involved, which is why
            // the window can be expected to be visible right after it.
            item->trigger();
        } else {
            form.show();
        }
        QVERIFY(form.isVisible());
        QWidget* w = form.window();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Without a window manager nothing else gives the new window the focus, and the wait for
        // activeForm() below would time out. Raising it also matters for the picture, which is
        // read from the screen and would show any window lying on top.
        focusWindow(w->winId());
        QTRY_COMPARE(forms->activeForm(), &form);
        if (window == QLatin1String("Form1")) {
            // A test under way: the first text on show.
            auto* start = w->findChild<QPushButton*>(QStringLiteral("Command1"));
            QVERIFY(start);
            start->click();
        }
        // The wait also keeps the event loop running, so pending repaints reach the screen before
        // it is read.
        QTest::qWait(300);   // a few ticks of the window's timer
        QPixmap picture = w->screen()->grabWindow(w->winId());
        // If the screen cannot be read, the window paints the picture itself, as in
        // designLayout().
        if (picture.isNull())
            picture = w->grab();
        save(picture, window + QStringLiteral("-active.png"));
        // Hidden so that it does not lie over the windows of the following rows. The main window
        // is left on screen.
        if (window != QLatin1String("tot1"))
            form.hide();
    }

    // The main window's twenty items stand in one row of its menu bar, none
    // in the overflow menu, at the 800 × 600 the pictures are made for and
    // on a larger screen; the spacers keep "帮助" apart at the end.
    void mainMenuInOneRow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800 x 600") << QSize(800, 600);
        QTest::newRow("1280 x 1024") << QSize(1280, 1024);
    }

    // Checks each item against the bar and against the item before it, then the overflow button
    // and the gap before "帮助", and reports all the differences together.
    void mainMenuInOneRow()
    {
        QFETCH(QSize, size);
        Form& tot1 = forms->tot1();
        tot1.show();
        auto* main = static_cast<QMainWindow*>(tot1.window());
        main->setGeometry(QRect(main->screen()->availableGeometry().topLeft(), size));
        QVERIFY(QTest::qWaitForWindowExposed(main));
        // Polled, because the X server's answer to the new geometry arrives through the event
        // loop.
        QTRY_COMPARE(main->width(), size.width());
        QMenuBar* bar = main->menuBar();
        // The places of the menu items depend on the width of the bar, so the layout has to be up
        // to date before they are read.
        if (QLayout* layout = main->layout())
            layout->activate();
        const QList<QAction*> items = bar->actions();
        // Must hold before the items are read by index further down.
        QCOMPARE(items.size(), qsizetype(20));
        QStringList problems;
        // Null for the first item, which has nothing before it to be compared with.
        QRect previous;
        for (QAction* item : items) {
            // QRect::right() is left + width - 1. An item from 0 with a width of 40 has its right
            // edge at 39, and the next may start at 40, so neighbours that touch pass the test
            // below.
            const QRect at = bar->actionGeometry(item);
            const QString name = shown(item->text()) + QLatin1Char(' ') + item->objectName();
            if (at.isEmpty() || !bar->rect().contains(at))
                problems << QStringLiteral("%1 not in the bar: (%2, %3) %4 x %5")
                                .arg(name).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
            else if (!previous.isNull() && (at.top() != previous.top() || at.left() < previous.right()))
                problems << QStringLiteral("%1 not in the row after the item before it").arg(name);
            // Set for a misplaced item too, so each item is measured against its direct neighbour
            // and not against the last one that was right.
            previous = at;
        }
        // The object name Qt gives its own overflow button. Not finding one is fine: only a
        // visible button is a problem.
        const auto* overflow = bar->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
        if (overflow && overflow->isVisible())
            problems << QStringLiteral("the overflow button is shown");
        // Seven blanks between "退出" and "帮助".
        const int gap = bar->actionGeometry(items[19]).left() - bar->actionGeometry(items[11]).right();
        // Indices 12 to 18 are the seven spacers between the two items. At 8 px or more for each,
        // the gap has to be at least 56 px.
        if (gap < 7 * 8)
            problems << QStringLiteral("帮助 only %1 px after 退出").arg(gap);
        // One picture for each size, such as tot1-800x600.png, written before the verdict so that
        // a failing row has one too.
        save(main->grab(), QStringLiteral("tot1-%1x%2.png").arg(size.width()).arg(size.height()));
        QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
    }
};

// Supplies main() with a QApplication and runs the test. The .moc file has to be included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(LayoutTest)
#include "tst_x11_layout.moc"
