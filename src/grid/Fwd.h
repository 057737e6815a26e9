#pragma once
// The controls a window's header names, declared without their definitions: the Qt widgets,
// the toolkit's own controls and the grid. A window's header includes this in place of a list
// of declarations of its own; its source includes the headers of the controls it makes.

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

namespace toolkit {
class CheckList;
class DatePicker;
class FormattedEdit;
class IdCombo;
class ImageBox;
}  // namespace toolkit

namespace grid {
class FlexGrid;
}  // namespace grid
