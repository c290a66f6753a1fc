// The controls tests need a widget application.
#include <QApplication>

QCoreApplication* morvCreateTestApplication(int& argc, char** argv) {
    return new QApplication(argc, argv);
}
