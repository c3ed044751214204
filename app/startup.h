// What the program does between creating its forms and running the message loop: it reads the
// command line ("zephtal [FILE]"), shows the main window, opens the file named there, and offers
// back the text of a run that did not end cleanly.
#pragma once

#include <QString>
#include <QStringList>

class TForm1;
namespace zephtal {
class Recovery;
struct LeftDocument;
}  // namespace zephtal

// The file named on the command line, or an empty string. --help, --version and an unknown
// option print their answer and end the program, as QCommandLineParser does.
QString DocumentArgument(const QStringList& arguments);

// Shows form and opens document (when not empty) as File > Open would: a file that cannot be
// read leaves the new document and says why. A name that names nothing yet starts an empty
// document of that name, which its first Save creates. Then, with recovery, keeps unsaved changes from
// now on and offers each text a gone run left: Yes restores it (and stops asking), No discards
// it, Cancel leaves it for a later start.
void StartEditor(TForm1& form, const QString& document, zephtal::Recovery* recovery);

QString RecoveryQuestion(const zephtal::LeftDocument& left);
