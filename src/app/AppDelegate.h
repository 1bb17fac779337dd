#pragma once

#include <QObject>
#include <memory>

class QMenuBar;

// Owns everything that lives for the whole run and wires it together at launch.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate();
    ~AppDelegate() override;

    // Before QApplication exists: pick the window-system platform the pet needs.
    static void prepareProcess();
    void applicationDidFinishLaunching();

    QMenuBar *mainMenu() const;

private:
    void installMainMenu();

    struct Impl;
    std::unique_ptr<Impl> d;
};
