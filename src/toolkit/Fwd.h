#pragma once
// The controls a window's header names, declared without their definitions: the Qt widgets
// and the toolkit's own controls. A window's header includes this in place of a list of
// declarations of its own; its source includes the headers of the controls it makes.

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace shell {
class CheckList;
class DatePicker;
class FlexGrid;
class FormattedEdit;
class IdCombo;
class ImageBox;
}  // namespace shell
