// Entry of every test program: a Qt application object, then GoogleTest.
// Widget test programs define morvCreateTestApplication to make a QApplication.
#include <QCoreApplication>
#include <gtest/gtest.h>

__attribute__((weak)) QCoreApplication* morvCreateTestApplication(int& argc, char** argv) {
    return new QCoreApplication(argc, argv);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication* app = morvCreateTestApplication(argc, argv);
    const int rc = RUN_ALL_TESTS();
    delete app;
    return rc;
}
