// Application-wide settings and the handling of exceptions that escape a handler.
#include "application.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QUrl>
#include <cstdio>

#include "dialogs.h"

namespace zephtal::ui {
namespace {

// The settings live in function-local statics behind static accessors, so they can be read or set
// before an Application exists; until then they are empty strings. The constructor installs Qt's
// translation, and from then on events pass through notify, which turns an escaping exception into
// an error box and a failure status. OpenHelp takes its path and title as arguments and does not
// read the stored settings.
QString& TitleSetting() {
  static QString title;
  return title;
}

QString& HelpFileSetting() {
  static QString path;
  return path;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // installTranslator takes no ownership, so the translator is a member that lives as long as the
  // application does.
  if (LoadQtTranslation(qtTranslation_, QLocale())) installTranslator(&qtTranslation_);
}

bool LoadQtTranslation(QTranslator& translator, const QLocale& locale) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const bool english = locale.language() == QLocale::English || locale.language() == QLocale::C;
  // A German locale looks for names such as qtbase_de; English, the C locale and a failed load all
  // go on to qtbase_ja.
  if (!english && translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) return true;
  return translator.load(QStringLiteral("qtbase_ja"), folder);
}

QString Application::Title() { return TitleSetting(); }

void Application::SetTitle(const QString& title) { TitleSetting() = title; }

QString Application::HelpFile() { return HelpFileSetting(); }

void Application::SetHelpFile(const QString& path) { HelpFileSetting() = path; }

// Qt's own state is not known to be sound once an exception has passed through it, so the event
// loop ends after the box, with a failure status.
bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowUnknownException();
  }
  // exit only tells the running event loops to return, so notify must still return itself; false
  // reports the event as unhandled.
  QCoreApplication::exit(1);
  return false;
}

void ShowException(const std::exception& error, QWidget* parent) {
  std::fprintf(stderr, "zephtal: %s\n", error.what());
  MessageBox(parent, QString::fromLocal8Bit(error.what()), Application::Title(), MessageIcon::Error);
}

void ShowUnknownException(QWidget* parent) {
  std::fputs("zephtal: an unknown exception ended the program\n", stderr);
  MessageBox(parent, QStringLiteral("予期しないエラーが発生しました。"), Application::Title(),
             MessageIcon::Error);
}

void OpenHelp(QWidget* parent, const QString& path, const QString& title) {
  // isFile also turns away a folder, which exists but is no help file.
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    MessageBox(parent, QStringLiteral("ヘルプファイルが見つかりません。\n%1").arg(path), title,
               MessageIcon::Error);
    return;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
    MessageBox(parent, QStringLiteral("ヘルプファイルを開けませんでした。\n%1").arg(path), title,
               MessageIcon::Error);
  }
}

}  // namespace zephtal::ui
