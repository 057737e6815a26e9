/*
 * Parses report formulas into a tree of FormulaNode and evaluates that tree against a
 * FormulaContext, which supplies fields, other formulas and summaries. Parser holds one token of
 * lookahead and descends through one method per level of binding, from "if" down to single
 * operands; bad text throws ReportError while parsing. eval then walks the tree, with num,
 * compareValues and isTrue deciding how nulls and mixed types behave. The tree is not changed by
 * evaluation, so one parsed formula can be evaluated many times.
 */
#include "reportengine/Formula.h"

#include "reportengine/ReportDefinition.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <optional>
#include <vector>

namespace reportengine {

// A chain of operators of one level ("a + b - c", "a and b and c") is one node with every
// operand as a kid, worked out left to right in a loop: a formula of a million terms takes no
// more stack than one of two. Only brackets, "if", "not" and a minus sign nest, up to a limit.
struct FormulaNode {
    // FormulaRef is a {@Name} read as a value; as the argument of a Call, a formula is a Field
    // node whose name keeps its "@".
    enum Op { Const, Field, FormulaRef, Call, Neg, Not, And, Or, Chain, Add, Sub, Mul, Div, Concat, Eq, Ne, Lt, Le, Gt, Ge, If };
    Op op = Const;
    QVariant value;
    // The field or formula name, or for Call the function name in lower case, which eval relies
    // on.
    QString name;
    std::vector<std::unique_ptr<FormulaNode>> kids;
    std::vector<Op> steps;  // Chain: the operator (Add, Sub, Concat, Mul, Div) before each kid after the first
};

namespace {

using NodePtr = std::unique_ptr<FormulaNode>;

enum class Tok { End, Number, String, Ref, Ident, Symbol };

struct Token {
    Tok kind = Tok::End;
    QString text;
    double number = 0.0;
    // Counted from 0; messages add 1.
    int pos = 0;
};

class Parser {
public:
    // Reads the first token at once: each parse method expects m_tok to hold the next unread token
    // and leaves it so. A bad first token therefore throws from the constructor.
    explicit Parser(const QString& text) : m_text(text) { next(); }

    NodePtr parseAll()
    {
        NodePtr root = expression();
        // An expression stops at the first token it cannot use, so anything left over is an error:
        // "1 2" fails at the 2.
        if (m_tok.kind != Tok::End)
            fail(QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
        return root;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        // A long formula is named by its beginning.
        constexpr int kShown = 80;
        const QString text = m_text.simplified();
        throw ReportError(QStringLiteral("The formula \"%1\" cannot be read at position %2: %3.")
                              .arg(text.size() > kShown ? text.left(kShown) + QStringLiteral("...") : text)
                              .arg(m_tok.pos + 1)
                              .arg(what));
    }

    // Moves m_tok on to the next token. At the end of the text the kind stays End, however often
    // this is called.
    void next()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        m_tok = Token();
        // Set before the token is read, so an error inside it is reported at its beginning.
        m_tok.pos = m_pos;
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text.at(m_pos);
        if (c.isDigit() || (c == QLatin1Char('.') && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1).isDigit())) {
            int end = m_pos;
            while (end < m_text.size() && (m_text.at(end).isDigit() || m_text.at(end) == QLatin1Char('.')))
                ++end;
            bool ok = false;
            m_tok.kind = Tok::Number;
            m_tok.text = m_text.mid(m_pos, end - m_pos);
            m_tok.number = m_tok.text.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("\"%1\" is no number").arg(m_tok.text));
            m_pos = end;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            QString s;
            int i = m_pos + 1;
            // Only the quote that opened the text closes it, so "it's" needs no doubling, while
            // 'it''s' gives it's.
            for (;; ++i) {
                if (i >= m_text.size())
                    fail(QStringLiteral("a text is not closed"));
                if (m_text.at(i) == c) {
                    if (i + 1 < m_text.size() && m_text.at(i + 1) == c) {  // doubled quote
                        s += c;
                        ++i;
                        continue;
                    }
                    break;
                }
                s += m_text.at(i);
            }
            m_tok.kind = Tok::String;
            m_tok.text = s;
            m_pos = i + 1;
        } else if (c == QLatin1Char('{')) {
            // Everything up to the next } is the name, blanks inside it included; only the outer
            // blanks are trimmed.
            const int close = m_text.indexOf(QLatin1Char('}'), m_pos);
            if (close < 0)
                fail(QStringLiteral("a { is not closed"));
            m_tok.kind = Tok::Ref;
            m_tok.text = m_text.mid(m_pos + 1, close - m_pos - 1).trimmed();
            m_pos = close + 1;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int end = m_pos;
            while (end < m_text.size() && (m_text.at(end).isLetterOrNumber() || m_text.at(end) == QLatin1Char('_')))
                ++end;
            m_tok.kind = Tok::Ident;
            m_tok.text = m_text.mid(m_pos, end - m_pos);
            m_pos = end;
        } else {
            // Pairs are tried before single characters; otherwise "<=" would arrive as "<" and
            // "=", and comparison() would find no operand after the "<".
            static const QStringList twoChar {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>")};
            const QString two = m_text.mid(m_pos, 2);
            m_tok.kind = Tok::Symbol;
            if (twoChar.contains(two)) {
                m_tok.text = two;
                m_pos += 2;
            } else if (QStringLiteral("+-*/&=<>(),").contains(c)) {
                m_tok.text = c;
                ++m_pos;
            } else {
                fail(QStringLiteral("unexpected \"%1\"").arg(c));
            }
        }
    }

    bool isKeyword(const char* word) const
    {
        // The kind is checked too, so a quoted "then" stays a text and is not taken for the
        // keyword.
        return m_tok.kind == Tok::Ident && m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char* sym) const { return m_tok.kind == Tok::Symbol && m_tok.text == QLatin1String(sym); }

    void expectSymbol(const char* sym)
    {
        if (!isSymbol(sym))
            fail(QStringLiteral("\"%1\" expected").arg(QLatin1String(sym)));
        next();
    }

    // Null operands are left out, so kids holds just the operands that were given.
    static NodePtr make(FormulaNode::Op op, NodePtr a = nullptr, NodePtr b = nullptr)
    {
        auto n = std::make_unique<FormulaNode>();
        n->op = op;
        if (a)
            n->kids.push_back(std::move(a));
        if (b)
            n->kids.push_back(std::move(b));
        return n;
    }

    // Nesting deeper than this is refused: the parser and the evaluation recurse once per level.
    static constexpr int kMaxDepth = 100;

    // Counts a level for as long as the parse method that declares it runs. The outermost
    // expression is level 1, so 99 nested brackets are accepted and the 100th is refused. Each
    // "else if" is a level as well, since its "if" is read by a further expression().
    struct Nesting {
        explicit Nesting(Parser* p) : parser(p)
        {
            if (++parser->m_depth > kMaxDepth)
                parser->fail(QStringLiteral("it is nested more than %1 levels deep").arg(kMaxDepth));
        }
        ~Nesting() { --parser->m_depth; }
        Parser* parser;
    };

    NodePtr expression()
    {
        const Nesting nesting(this);
        if (isKeyword("if")) {
            next();
            NodePtr cond = expression();
            if (!isKeyword("then"))
                fail(QStringLiteral("\"then\" expected"));
            next();
            // A nested "if" in this branch takes the next "else" for itself, so an else belongs to
            // the nearest if that still lacks one.
            NodePtr yes = expression();
            NodePtr n = make(FormulaNode::If, std::move(cond), std::move(yes));
            // Without an else the node keeps two kids, which is how eval recognises the case.
            if (isKeyword("else")) {
                next();
                n->kids.push_back(expression());
            }
            return n;
        }
        return orExpr();
    }

    // One operand, or a chain node of op over every operand the loop reads.
    template <class Operand>
    NodePtr logicalChain(FormulaNode::Op op, const char* keyword, Operand operand)
    {
        // A single operand is returned as it is, without a node around it; "a and b and c" becomes
        // one And node with three kids.
        NodePtr first = operand();
        if (!isKeyword(keyword))
            return first;
        NodePtr chain = make(op, std::move(first));
        while (isKeyword(keyword)) {
            next();
            chain->kids.push_back(operand());
        }
        return chain;
    }

    NodePtr orExpr()
    {
        // "or" binds looser than "and": "a or b and c" means a or (b and c).
        return logicalChain(FormulaNode::Or, "or", [this] { return andExpr(); });
    }

    NodePtr andExpr()
    {
        return logicalChain(FormulaNode::And, "and", [this] { return notExpr(); });
    }

    NodePtr notExpr()
    {
        if (isKeyword("not")) {
            const Nesting nesting(this);
            next();
            // "not" takes in a whole comparison: "not {A} = 1" negates the result of {A} = 1.
            // Repeated nots recurse, hence the nesting count.
            return make(FormulaNode::Not, notExpr());
        }
        return comparison();
    }

    NodePtr comparison()
    {
        NodePtr left = additive();
        static const struct {
            const char* sym;
            FormulaNode::Op op;
        } ops[] = {{"=", FormulaNode::Eq}, {"<>", FormulaNode::Ne}, {"<", FormulaNode::Lt},
                   {"<=", FormulaNode::Le}, {">", FormulaNode::Gt}, {">=", FormulaNode::Ge}};
        // At most one comparison is read. In "1 < 2 < 3" the second "<" is left over and parseAll
        // refuses it.
        for (const auto& o : ops) {
            if (isSymbol(o.sym)) {
                next();
                return make(o.op, std::move(left), additive());
            }
        }
        return left;
    }

    // One operand, or a chain of the operators of one level that stepOf recognises (an operator
    // it does not know ends the chain).
    template <class Operand, class StepOf>
    NodePtr arithmeticChain(Operand operand, StepOf stepOf)
    {
        NodePtr first = operand();
        NodePtr chain;
        // For "a - b + c" the kids are a, b, c and the steps Sub, Add. steps stays one shorter
        // than kids, and eval pairs kid i with step i - 1. The chain node is made only when a
        // first operator turns up.
        for (std::optional<FormulaNode::Op> step = stepOf(); step; step = stepOf()) {
            next();
            if (!chain)
                chain = make(FormulaNode::Chain, std::move(first));
            chain->steps.push_back(*step);
            chain->kids.push_back(operand());
        }
        return chain ? std::move(chain) : std::move(first);
    }

    NodePtr additive()
    {
        // "&" is on the same level as "+" and "-", so order matters: 1 + 2 & "x" gives "3x", but
        // "x" & 1 + 2 gives "x12", because "+" joins once one side is text.
        return arithmeticChain([this] { return multiplicative(); },
                               [this]() -> std::optional<FormulaNode::Op> {
                                   if (isSymbol("+"))
                                       return FormulaNode::Add;
                                   if (isSymbol("-"))
                                       return FormulaNode::Sub;
                                   if (isSymbol("&"))
                                       return FormulaNode::Concat;
                                   return std::nullopt;
                               });
    }

    NodePtr multiplicative()
    {
        return arithmeticChain([this] { return unary(); }, [this]() -> std::optional<FormulaNode::Op> {
            if (isSymbol("*"))
                return FormulaNode::Mul;
            if (isSymbol("/"))
                return FormulaNode::Div;
            return std::nullopt;
        });
    }

    NodePtr unary()
    {
        // The minus binds tighter than "*" and "/", and may follow them: "2 * -3" is accepted.
        if (isSymbol("-")) {
            const Nesting nesting(this);
            next();
            return make(FormulaNode::Neg, unary());
        }
        return primary();
    }

    NodePtr primary()
    {
        // A fresh node is a Const, so numbers, texts and true or false need only their value set.
        auto n = std::make_unique<FormulaNode>();
        switch (m_tok.kind) {
        case Tok::Number:
            n->value = m_tok.number;
            next();
            return n;
        case Tok::String:
            n->value = m_tok.text;
            next();
            return n;
        case Tok::Ref:
            if (m_tok.text.startsWith(QLatin1Char('@'))) {
                n->op = FormulaNode::FormulaRef;
                n->name = m_tok.text.mid(1).trimmed();
            } else {
                n->op = FormulaNode::Field;
                n->name = m_tok.text;
            }
            if (n->name.isEmpty())
                fail(QStringLiteral("an empty {} reference"));
            next();
            return n;
        case Tok::Ident: {
            if (isKeyword("true") || isKeyword("false")) {
                n->value = isKeyword("true");
                next();
                return n;
            }
            // Sum, Count and IsNull are the only functions, in any case; another word here is an
            // error, a misplaced keyword included.
            const QString fn = m_tok.text.toLower();
            if (fn != QLatin1String("sum") && fn != QLatin1String("count") && fn != QLatin1String("isnull"))
                fail(QStringLiteral("\"%1\" is not known").arg(m_tok.text));
            next();
            n->op = FormulaNode::Call;
            n->name = fn;
            expectSymbol("(");
            for (;;) {
                // Sum and Count may total a formula ({@Name}) as well as a field.
                const bool formulaArg = m_tok.kind == Tok::Ref && m_tok.text.startsWith(QLatin1Char('@'));
                // Arguments must be references. A formula is accepted only as the first one, and
                // not by IsNull; the second argument, the group, has to be a field.
                if (m_tok.kind != Tok::Ref || (formulaArg && (!n->kids.empty() || fn == QLatin1String("isnull"))))
                    fail(QStringLiteral("a field reference expected"));
                auto arg = std::make_unique<FormulaNode>();
                arg->op = FormulaNode::Field;
                // The argument node carries a name only: eval hands it to the context and does not
                // evaluate the node. "{@ Net}" is stored as "@Net".
                arg->name = formulaArg ? QStringLiteral("@") + m_tok.text.mid(1).trimmed() : m_tok.text;
                n->kids.push_back(std::move(arg));
                next();
                if (!isSymbol(","))
                    break;
                next();
            }
            expectSymbol(")");
            // IsNull takes one field; Sum and Count take the value and, if wanted, the group.
            const size_t maxArgs = fn == QLatin1String("isnull") ? 1 : 2;
            if (n->kids.size() > maxArgs)
                fail(QStringLiteral("too many arguments"));
            return n;
        }
        case Tok::Symbol:
            if (isSymbol("(")) {
                next();
                NodePtr inner = expression();
                expectSymbol(")");
                return inner;
            }
            break;
        case Tok::End:
            fail(QStringLiteral("the formula ends too early"));
        }
        // Reached by a symbol that cannot begin an operand, such as "*" or ")".
        fail(QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
    }

    QString m_text;
    int m_pos = 0;
    int m_depth = 0;
    Token m_tok;
};

bool isDateLike(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// Null counts as 0 and true as 1; text that does not read as a number also gives 0.
double num(const QVariant& v)
{
    if (v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    return v.toDouble();
}

// -1, 0, 1. Numbers compare as numbers, dates as dates, everything else as text.
int compareValues(const QVariant& a, const QVariant& b)
{
    // A null beside a number counts as 0, so null < 5 holds and null = 0 is true. Two nulls are
    // kept out of this branch.
    if ((isNumber(a) || a.isNull()) && (isNumber(b) || b.isNull()) && !(a.isNull() && b.isNull())) {
        const double x = num(a), y = num(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // One date is enough to compare both sides as date-times; a plain date stands for the start of
    // its day.
    if (isDateLike(a) || isDateLike(b)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // False sorts before true.
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return int(a.toBool()) - int(b.toBool());
    return QString::compare(a.toString(), b.toString());
}

// The empty value of the same kind: false for a Bool, 0 for a number, an empty text for a text,
// and null for the rest, dates among them.
QVariant defaultLike(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return false;
    if (isNumber(v))
        return 0.0;
    if (v.typeId() == QMetaType::QString)
        return QString();
    return QVariant();
}

QVariant eval(const FormulaNode& n, const FormulaContext& ctx);

// One step of an arithmetic chain: the value so far and the next operand.
QVariant apply(FormulaNode::Op op, const QVariant& a, const QVariant& b)
{
    switch (op) {
    case FormulaNode::Add:
        // One text operand is enough to make "+" a join.
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
            return a.toString() + b.toString();
        return num(a) + num(b);
    case FormulaNode::Sub: return num(a) - num(b);
    case FormulaNode::Mul: return num(a) * num(b);
    case FormulaNode::Div: {
        // A null divisor or one that is not a number counts as 0 here and throws as well.
        const double d = num(b);
        if (d == 0.0)
            throw ReportError(QStringLiteral("A formula divides by zero."));
        return num(a) / d;
    }
    case FormulaNode::Concat: return a.toString() + b.toString();
    default: return {};
    }
}

QVariant eval(const FormulaNode& n, const FormulaContext& ctx)
{
    // Evaluates an operand only when called; And, Or and If depend on this to leave operands
    // unread.
    auto kid = [&](size_t i) { return eval(*n.kids[i], ctx); };
    switch (n.op) {
    case FormulaNode::Const: return n.value;
    case FormulaNode::Field: return ctx.field(n.name);
    case FormulaNode::FormulaRef: return ctx.formula(n.name);
    case FormulaNode::Call: {
        // Asks the context about the field directly, before num or a join could turn a null into 0
        // or an empty text.
        if (n.name == QLatin1String("isnull"))
            return ctx.field(n.kids[0]->name).isNull();
        // A call with one argument passes an empty group name.
        const QString group = n.kids.size() > 1 ? n.kids[1]->name : QString();
        return ctx.summary(n.name, n.kids[0]->name, group);
    }
    case FormulaNode::Neg: return -num(kid(0));
    case FormulaNode::Not: return !isTrue(kid(0));
    // Left to right, the rest unread once the answer is known.
    case FormulaNode::And:
        // Operands go through isTrue, so a null counts as false, and the result is a Bool whatever
        // the operands were.
        for (size_t i = 0; i < n.kids.size(); ++i)
            if (!isTrue(kid(i)))
                return false;
        return true;
    case FormulaNode::Or:
        for (size_t i = 0; i < n.kids.size(); ++i)
            if (isTrue(kid(i)))
                return true;
        return false;
    case FormulaNode::Chain: {
        // The running value may change kind on the way: in 1 + 2 & "x" it is the number 3 until
        // the join turns it into text.
        QVariant value = kid(0);
        for (size_t i = 1; i < n.kids.size(); ++i) {
            const FormulaNode::Op step = n.steps[i - 1];
            const QVariant operand = kid(i);
            const bool joins = step == FormulaNode::Concat ||
                               (step == FormulaNode::Add && (value.typeId() == QMetaType::QString ||
                                                             operand.typeId() == QMetaType::QString));
            if (joins) {
                // Text joined onto the text so far in place: a long chain costs its length, not
                // its square.
                if (value.typeId() != QMetaType::QString)
                    value = value.toString();
                // The cast is valid only because value is certain to hold a QString by now,
                // converted just above if need be.
                static_cast<QString*>(value.data())->append(operand.toString());
            } else {
                value = apply(step, value, operand);
            }
        }
        return value;
    }
    case FormulaNode::Add:
    case FormulaNode::Sub:
    case FormulaNode::Mul:
    case FormulaNode::Div:
    case FormulaNode::Concat: return apply(n.op, kid(0), kid(1));
    case FormulaNode::Eq: return compareValues(kid(0), kid(1)) == 0;
    case FormulaNode::Ne: return compareValues(kid(0), kid(1)) != 0;
    case FormulaNode::Lt: return compareValues(kid(0), kid(1)) < 0;
    case FormulaNode::Le: return compareValues(kid(0), kid(1)) <= 0;
    case FormulaNode::Gt: return compareValues(kid(0), kid(1)) > 0;
    case FormulaNode::Ge: return compareValues(kid(0), kid(1)) >= 0;
    case FormulaNode::If: {
        if (isTrue(kid(0)))
            return kid(1);
        if (n.kids.size() > 2)
            return kid(2);
        // Without else: the empty value of the then branch's kind (evaluated only for its kind
        // when it is a constant, so a false condition reads nothing it need not).
        const FormulaNode& yes = *n.kids[1];
        // With a false condition, a then branch of "late" gives an empty text and one of 5 gives
        // 0, so the result keeps its kind for the caller.
        return defaultLike(yes.op == FormulaNode::Const ? yes.value : eval(yes, ctx));
    }
    }
    return {};
}

}  // namespace

Formula::Formula() = default;

// A blank text is no error: it gives a formula without a root, which evaluates to a null value.
// Other text is parsed completely or throws ReportError.
Formula Formula::parse(const QString& text)
{
    Formula f;
    if (text.trimmed().isEmpty())
        return f;
    Parser p(text);
    f.m_root = p.parseAll();
    return f;
}

QVariant Formula::evaluate(const FormulaContext& context) const
{
    if (!m_root)
        return {};
    return eval(*m_root, context);
}

// Goes by the stored type, not the content: the text "12" and a Bool are no numbers, which makes
// compareValues treat them differently from 12.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// Null is false and a number is true unless it is 0. Texts and dates are never true, not even the
// text "true".
bool isTrue(const QVariant& value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumber(value))
        return value.toDouble() != 0.0;
    return false;
}

}  // namespace reportengine
