// The start-up benchmark's peer: a bare QMainWindow of the program's frame size, with
// the same application object and start-up probe as the program.
#include "app/launcher/Application.h"

#include <QMainWindow>

int main(int argc, char **argv)
{
    orv::app::Application app(argc, argv);
    QMainWindow window;
    window.resize(933, 747);
    window.show();
    orv::app::Application::startupFinished();
    return QApplication::exec();
}
