#include "drills/engine/random.h"
#include "shell/registry.h"
#include "shell/start.h"
#include "shell/ui.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qhjx"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/qhjx.svg")));
    // Every window speaks 宋体 (menus and buttons included) unless a control says otherwise.
    QApplication::setFont(qhjx::ui::font(9));
    // Windows come and go by the program's own rules, not by the last one closing.
    QApplication::setQuitOnLastWindowClosed(false);

    // The installation folder: share/qhjx/ beside the executable's bin/, the
    // same in the build tree and once installed.
    const QString dataDir = QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("../share/qhjx"));

    qhjx::ClockRandom random;
    qhjx::Registry forms(QDir::cleanPath(dataDir), random);
    forms.onEnd = [] { QCoreApplication::exit(0); };
    forms.onReport = [](const QString& message) {
        QMessageBox::warning(nullptr, QStringLiteral("青禾键训"), message);
    };
    forms.start().show();
    return QApplication::exec();
}
