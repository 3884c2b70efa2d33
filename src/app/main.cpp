// velmora-editor: the editor's windows over the scripts of old/.

#include <QApplication>

#include <string>
#include <vector>

#include "app/main_form.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("velmora-editor");
    // Names the file of the windows' settings: ~/.config/Velmora/velmora-editor.conf.
    QApplication::setOrganizationName("Velmora");

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    velmora::TForm1 Form1(arguments);
    Form1.show();
    return QApplication::exec();
}
