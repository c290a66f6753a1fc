// Morvalitren: staff roster program.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvalitren"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Morvalitren"));
    auto* label = new QLabel(QObject::tr("The database is not set up yet."), &window);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    window.setCentralWidget(label);
    window.resize(800, 500);
    window.show();
    return app.exec();
}
