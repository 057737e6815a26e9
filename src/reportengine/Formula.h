#pragma once
// Formula fields: a small expression language in the style report designers use.
//
//   if {@Available}=0 then true
//   if ({@EndingBalance} >= -0.001) and ({@EndingBalance} <= 0.001) then true
//   {Quantity} - {SpokenFor}
//   Sum({Total}, {Customer})
//
// Values are numbers, texts ("..." or '...'), booleans and dates. {Field} or {Table.Field}
// reads a field of the current row, {@Name} another formula. Operators: + - * / (numbers),
// & (text), = <> < <= > >=, and, or, not, parentheses, if ... then ... [else ...] (without
// else the value is false, 0 or the empty text, after the kind of the then value). Functions:
// Sum(field [, groupField]), Count(field [, groupField]) over the current group of that key
// (the whole report without one); the field may also be a formula, {@Name}, worked out row by
// row. IsNull(field). Keywords and names ignore case. A chain of operators of one level is
// worked out left to right however long; brackets, "if", "not" and minus signs nested more than
// 100 deep are refused with a ReportError when the formula is read.
#include <QString>
#include <QVariant>

#include <memory>

namespace reportengine {

// What a formula can read while it is evaluated.
class FormulaContext {
public:
    virtual ~FormulaContext() = default;
    virtual QVariant field(const QString& name) const = 0;
    virtual QVariant formula(const QString& name) const = 0;
    // function is "sum" or "count"; groupField is empty for the whole report.
    virtual QVariant summary(const QString& function, const QString& field, const QString& groupField) const = 0;
};

struct FormulaNode;

class Formula {
public:
    Formula();
    // Throws ReportError with the position of the fault.
    static Formula parse(const QString& text);
    QVariant evaluate(const FormulaContext& context) const;
    bool isEmpty() const { return !m_root; }

private:
    std::shared_ptr<const FormulaNode> m_root;
};

// The truth of a value as a suppression condition: true, or a non-zero number.
bool isTrue(const QVariant& value);
// Does the value hold a number (whole or real)?
bool isNumber(const QVariant& value);

}  // namespace reportengine
