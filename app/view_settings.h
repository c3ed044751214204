// What the 表示 menu shows and where the splitter stands, kept in a settings file for the next
// start. The two options the editor always had, word wrap and the line-break option, last for the
// run only, as they always did.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

class ViewSettings {
 public:
  // The file at path, in INI form; tests give one of their own.
  explicit ViewSettings(const QString& path);
  // The user's: zephtal/view.conf in the user's configuration folder.
  static QString UserPath();

  bool PreviewShown() const;
  void SetPreviewShown(bool shown);
  bool Colouring() const;
  void SetColouring(bool on);
  QByteArray SplitterState() const;
  void SetSplitterState(const QByteArray& state);

 private:
  QSettings settings_;
};
