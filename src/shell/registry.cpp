#include "shell/registry.h"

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
#include "shell/start.h"
#include "shell/sub5.h"
#include "shell/tot1.h"
#include "typing_test/form1.h"

#include <QDir>
#include <QWidget>

// The pictures live in the core library's resources, which a static
// library must register by hand.
static void registerPictures()
{
    Q_INIT_RESOURCE(qhjx);
}

namespace qhjx {

Registry::Registry(QString dataDir, RandomSource& random)
    : dataDir_(std::move(dataDir)), random_(random)
{
    registerPictures();
}

// Form objects go before the windows they might still reference.
Registry::~Registry() = default;

template <class T> T& Registry::get(std::unique_ptr<T>& slot)
{
    if (!slot)
        slot = std::make_unique<T>(*this);
    return *slot;
}

Start& Registry::start() { return get(start_); }
Tot1& Registry::tot1() { return get(tot1_); }
Sub5& Registry::sub5() { return get(sub5_); }
Sub1& Registry::sub1() { return get(sub1_); }
Sub8& Registry::sub8() { return get(sub8_); }
Sub9& Registry::sub9() { return get(sub9_); }
Sub10& Registry::sub10() { return get(sub10_); }
Sub11& Registry::sub11() { return get(sub11_); }
Sub13& Registry::sub13() { return get(sub13_); }
Form2& Registry::form2() { return get(form2_); }
Sub2& Registry::sub2() { return get(sub2_); }
Sub4& Registry::sub4() { return get(sub4_); }
Sub12& Registry::sub12() { return get(sub12_); }
Form1& Registry::form1() { return get(form1_); }

std::vector<Form*> Registry::existing() const
{
    std::vector<Form*> forms;
    const auto add = [&forms](Form* form) {
        if (form)
            forms.push_back(form);
    };
    add(start_.get()); add(tot1_.get()); add(sub5_.get()); add(sub1_.get());
    add(sub8_.get()); add(sub9_.get()); add(sub10_.get()); add(sub11_.get());
    add(sub13_.get()); add(form2_.get()); add(sub2_.get()); add(sub4_.get());
    add(sub12_.get()); add(form1_.get());
    return forms;
}

QString Registry::dataPath(const QString& fileName) const
{
    return QDir(dataDir_).filePath(fileName);
}

void Registry::endProgram()
{
    ended_ = true;
    if (onEnd)
        onEnd();
}

void Registry::report(const QString& message)
{
    if (onReport)
        onReport(message);
}

void Registry::activated(Form* form)
{
    // Coming back to the program from another application re-activates the
    // window that was active before: that is no activation of the program's.
    if (form == active_)
        return;
    active_ = form;
    form->activated();
}

void Registry::forget(Form* form)
{
    if (active_ == form)
        active_ = nullptr;
}

void Registry::closedByLearner()
{
    // With no window left on screen the learner could not reach the windows
    // still loaded hidden: end the program instead of running on unseen.
    for (Form* form : existing())
        if (form->isVisible())
            return;
    endProgram();
}

} // namespace qhjx
