#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace qhjx {

class Form;
class RandomSource;
class Start;
class Tot1;
class Sub5;
class Sub1;
class Sub8;
class Sub9;
class Sub10;
class Sub11;
class Sub13;
class Form2;
class Sub2;
class Sub4;
class Sub12;
class Form1;

// The fourteen windows of the tutor, each reachable by its name. A window's
// form object is created at the first reference and kept to the end of the
// program; naming it does not load it (see Form).
class Registry : public QObject {
public:
    // `dataDir` is the installation folder with the workbooks and texts.
    Registry(QString dataDir, RandomSource& random);
    ~Registry() override;

    Start& start();
    Tot1& tot1();
    Sub5& sub5();
    Sub1& sub1();
    Sub8& sub8();
    Sub9& sub9();
    Sub10& sub10();
    Sub11& sub11();
    Sub13& sub13();
    Form2& form2();
    Sub2& sub2();
    Sub4& sub4();
    Sub12& sub12();
    Form1& form1();

    // The windows whose form objects exist so far, in the order above.
    std::vector<Form*> existing() const;

    const QString& dataDir() const { return dataDir_; }
    QString dataPath(const QString& fileName) const;
    RandomSource& random() { return random_; }

    // Ends the program at once: no window is unloaded, nothing runs.
    void endProgram();
    // What endProgram and report do; the program's main sets the real ones,
    // tests may watch them instead.
    std::function<void()> onEnd;
    std::function<void(const QString&)> onReport;
    bool ended() const { return ended_; }

    // A message for the learner, in a message box.
    void report(const QString& message);

    // The form whose window the program made active last, or null.
    Form* activeForm() const { return active_; }

private:
    friend class Form;
    void activated(Form* form);
    void forget(Form* form);
    void closedByLearner();

    template <class T> T& get(std::unique_ptr<T>& slot);

    QString dataDir_;
    RandomSource& random_;
    Form* active_ = nullptr;
    bool ended_ = false;

    std::unique_ptr<Start> start_;
    std::unique_ptr<Tot1> tot1_;
    std::unique_ptr<Sub5> sub5_;
    std::unique_ptr<Sub1> sub1_;
    std::unique_ptr<Sub8> sub8_;
    std::unique_ptr<Sub9> sub9_;
    std::unique_ptr<Sub10> sub10_;
    std::unique_ptr<Sub11> sub11_;
    std::unique_ptr<Sub13> sub13_;
    std::unique_ptr<Form2> form2_;
    std::unique_ptr<Sub2> sub2_;
    std::unique_ptr<Sub4> sub4_;
    std::unique_ptr<Sub12> sub12_;
    std::unique_ptr<Form1> form1_;
};

} // namespace qhjx
