#include "app/AppDelegate.h"

#include <QApplication>

int main(int argc, char **argv) {
    AppDelegate::prepareProcess();
    QApplication app(argc, argv);
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    return app.exec();
}
