#include "core/appstate.h"
#include "shell/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KV-M2"));
    QApplication::setOrganizationName(QStringLiteral("KV-M2"));
    QApplication::setApplicationVersion(QStringLiteral("1.07"));

    kvm2::Workspace workspace;
    kvm2::MainWindow window(workspace);
    window.show();
    return QApplication::exec();
}
