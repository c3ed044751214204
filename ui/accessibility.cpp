// The two accessible interfaces and the factory that hands them out for the controls marked with
// a property; every other control keeps the interface Qt gives it.
#include "accessibility.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTextEdit>
#include <algorithm>

namespace zephtal::ui {
namespace {

// These names tie the two halves together: the Expose functions set the property on an object, and
// the factory reads it back to choose an interface. An object without either mark gets nullptr
// from the factory, so Qt goes on looking elsewhere.
constexpr char kOptionProperty[] = "zephtalOption";
constexpr char kDocumentProperty[] = "zephtalDocument";

// A menu item as Qt describes one (name, key, state, the press action), and its check mark heard.
class OptionItem : public QAccessibleObject, public QAccessibleActionInterface {
 public:
  explicit OptionItem(QAction* item) : QAccessibleObject(item), item_(item) {}

  bool isValid() const override { return item_ && Menu(); }
  QWindow* window() const override { return Menu() ? Menu()->windowHandle() : nullptr; }
  // The item hangs under the interface Qt gives its menu. The methods below make it a leaf.
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Menu()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::MenuItem; }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return QString(item_->text()).remove(u'&');
      case QAccessible::Description:
        // The check state is also given as a word here, which is why ExposeAsOption announces a
        // toggle as a changed description.
        return item_->isChecked() ? QStringLiteral("オン") : QStringLiteral("オフ");
      case QAccessible::Accelerator:
        return item_->shortcut().toString(QKeySequence::NativeText);
      default:
        return {};
    }
  }

  QRect rect() const override {
    const QMenu* menu = Menu();
    if (!menu || !menu->isVisible()) return {};
    const QRect area = menu->actionGeometry(item_);
    // actionGeometry is relative to the menu, while accessible rectangles are in screen
    // coordinates.
    return QRect(menu->mapToGlobal(area.topLeft()), area.size());
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    const QMenu* menu = Menu();
    state.invisible = !menu || !menu->isVisible() || !item_->isVisible();
    state.disabled = !item_->isEnabled();
    state.focusable = true;
    state.focused = menu && menu->activeAction() == item_;
    state.checkable = true;
    state.checked = item_->isChecked();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast matters because the result travels as void*: the action interface is a second base
    // and need not start at the same address as the object.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && item_->isEnabled()) item_->trigger();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QMenu* Menu() const {
    if (!item_) return nullptr;
    // An action can sit in several holders, such as a window and a menu; the first QMenu found
    // counts as the parent. With none, the item is invalid and invisible.
    for (QObject* holder : item_->associatedObjects()) {
      if (auto* menu = qobject_cast<QMenu*>(holder)) return menu;
    }
    return nullptr;
  }

  // Becomes null when the action is destroyed, which makes Menu() null and isValid() false.
  QPointer<QAction> item_;
};

// A read-only page with a caret, offered as text a reader moves through by character, word and line.
class Document : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit Document(QTextEdit* page) : QAccessibleWidget(page, QAccessible::Document) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }

  void selection(int index, int* start, int* end) const override {
    const QTextCursor cursor = Page()->textCursor();
    // There is at most one selection, at index 0; other indexes report the empty range 0 to 0.
    const bool selected = index == 0 && cursor.hasSelection();
    *start = selected ? cursor.selectionStart() : 0;
    *end = selected ? cursor.selectionEnd() : 0;
  }
  int selectionCount() const override { return Page()->textCursor().hasSelection() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  // Setting the caret to where it already stands drops the anchor, and so the selection.
  void removeSelection(int) override { setCursorPosition(cursorPosition()); }
  void setSelection(int, int start, int end) override {
    QTextCursor cursor(Page()->document());
    // The anchor goes to start and the caret to end, so equal values only move the caret.
    // QTextCursor ignores a position outside the document, hence the clamping.
    cursor.setPosition(Clamped(start));
    cursor.setPosition(Clamped(end), QTextCursor::KeepAnchor);
    Page()->setTextCursor(cursor);
  }
  int cursorPosition() const override { return Page()->textCursor().position(); }
  void setCursorPosition(int position) override { setSelection(0, position, position); }

  // Block and line separators count one character each, as they do in the document's positions.
  QString text(int start, int end) const override {
    // The raw text has one character for each document position, and the loop swaps separators one
    // for one, so offsets into this string match cursor positions.
    QString all = Page()->document()->toRawText();
    for (QChar& c : all) {
      if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    }
    return all.mid(Clamped(start), Clamped(end) - Clamped(start));
  }
  // Qt counts the final paragraph separator too: "abc" has a count of 4 and gives 3, and an empty
  // page gives 0.
  int characterCount() const override { return Page()->document()->characterCount() - 1; }

  QRect characterRect(int offset) const override {
    QTextCursor cursor(Page()->document());
    cursor.setPosition(Clamped(offset));
    QRect area = Page()->cursorRect(cursor);
    const QString next = text(offset, offset + 1);
    // cursorRect has the caret's width, so it is replaced by the advance of the character at
    // offset. At the end of the text there is none, and the width is 1.
    area.setWidth(next.isEmpty() ? 1 : Page()->fontMetrics().horizontalAdvance(next));
    return QRect(Page()->viewport()->mapToGlobal(area.topLeft()), area.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Page()->cursorForPosition(Page()->viewport()->mapFromGlobal(point)).position();
  }
  void scrollToSubstring(int start, int) override {
    // ensureCursorVisible follows the caret, so the caret has to move first; this also clears a
    // selection.
    setCursorPosition(start);
    Page()->ensureCursorVisible();
  }
  QString attributes(int offset, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    (void)offset;
    // The whole text is reported as a single run without attributes, whatever the offset.
    return {};
  }

 private:
  QTextEdit* Page() const { return static_cast<QTextEdit*>(widget()); }
  int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

// The casts rest on the marks alone: a property set on an object of another type would make them
// wrong.
QAccessibleInterface* Interfaces(const QString& className, QObject* object) {
  if (!object) return nullptr;
  if (object->property(kOptionProperty).toBool() && className == QLatin1String("QAction"))
    return new OptionItem(static_cast<QAction*>(object));
  // Asked once for each class of the object, most derived first: answered at the first.
  if (object->property(kDocumentProperty).toBool() &&
      className == QLatin1String(object->metaObject()->className()))
    return new Document(static_cast<QTextEdit*>(object));
  return nullptr;
}

void InstallInterfaces() {
  // The static's initialiser runs once, so the factory is registered on the first call, however
  // many controls are exposed.
  static const bool installed = [] {
    QAccessible::installFactory(Interfaces);
    return true;
  }();
  (void)installed;
}

}  // namespace

// Call it once for each item, since every call adds another connection and so another event per
// toggle. The item is also the connection's context, so the two end together.
void ExposeAsOption(QAction* item) {
  InstallInterfaces();
  item->setProperty(kOptionProperty, true);
  // A reader that shows the item hears its new state.
  QObject::connect(item, &QAction::toggled, item, [item] {
    QAccessibleEvent changed(item, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
  });
}

// Mark the page before anything asks for its interface: Qt keeps the one it first made for a
// widget.
void ExposeAsDocument(QTextEdit* page) {
  InstallInterfaces();
  page->setProperty(kDocumentProperty, true);
}

}  // namespace zephtal::ui
