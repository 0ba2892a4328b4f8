// The script form of an action list: the reader and the argument check.
#include "methods/arguments.h"
#include "methods/catalog.h"
#include "methods/descriptor.h"
#include "methods/script.h"
#include "methods/script_p.h"

#include "common/identifier.h"
#include "engine/host.h"
#include "engine/targets.h"
#include "engine/values.h"
#include "engine/variableops.h"

#include <QLocale>

#include <memory>

namespace pw {

namespace {

// The scopes of the list being read, for the validate-only mode of the
// variable operations.
class ValidationHost : public Host
{
public:
    // Holds a reference to the context, so the context must outlive the host; the reader builds
    // its host from its own context reference. It reports a designer run of a script list and
    // exposes the page's variables only for page lists.
    explicit ValidationHost(const ScriptContext &context) : m_context(context) {}
    RunMode runMode() const override { return RunMode::Designer; }
    TAppScriptType scriptType() const override { return apstScript; }
    OwnedList<TVariable> *pageVariables() override
    {
        TPageData *page = m_context.pageOrNull();
        return page ? &page->Variables : nullptr;
    }
    OwnedList<TVariable> *projectVariables() override
    {
        return m_context.project ? &m_context.project->Variables : nullptr;
    }
    // Errors are not shown here: operation() receives them through the message of
    // ExecuteVariableOperation and turns them into line failures.
    void showActionError(const QString &) override {}

private:
    const ScriptContext &m_context;
};

bool sameText(const QString &a, const QString &b)
{
    // Script keywords, names and variable lookups all ignore letter case through this.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Whether a decimal comma may stand between two digits of a number.
bool decimalComma()
{
    // Uses the default locale, so the same text splits differently where the decimal point is a
    // comma.
    return QLocale().decimalPoint() == QStringLiteral(",");
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Positions outside quoted text, in order. Quotes are balanced (checked first).
template <typename F> qsizetype findOutside(const QString &text, qsizetype from, F match)
{
    // quote holds the open quote character; until that same character appears again, everything is
    // skipped, including the other kind of quote. Scanning starts at 0 even when from is larger,
    // so the quote state at from is right: in "'a,b',c" the first comma found is at 5.
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (i >= from && match(c, i))
            return i;
    }
    return -1;
}

// Splits call arguments at commas outside quotes; in a decimal-comma locale a
// comma between two digits belongs to a number.
QStringList splitArguments(const QString &text)
{
    QStringList parts;
    // Blank text gives no arguments at all rather than one empty one, so "Foo()" has zero
    // arguments.
    if (text.trimmed().isEmpty())
        return parts;
    const bool comma = decimalComma();
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = findOutside(text, start, [&](QChar c, qsizetype i) {
            if (c != u',')
                return false;
            // In a comma locale, "1,5, 2" keeps "1,5" whole because digits stand on both sides of
            // that comma, but splits at the comma before the space, giving ["1,5", "2"].
            if (comma && i > 0 && i + 1 < text.size() && isDigit(text.at(i - 1)) &&
                isDigit(text.at(i + 1)))
                return false;
            return true;
        });
        if (at < 0)
            break;
        parts.append(text.mid(start, at - start).trimmed());
        start = at + 1;
    }
    parts.append(text.mid(start).trimmed());
    return parts;
}

// A "+" or "-" that is the sign of an exponent ("1e-20", "2.5E+3").
bool isExponentSign(const QString &text, qsizetype i, qsizetype operandStart)
{
    // The character before the sign must be e or E, and the text from operandStart up to it must
    // be an optionally signed number with at least one digit and at most one decimal point. In
    // "2.5E+3" the mantissa is "2.5", so the + belongs to the number; in "ae-1" the mantissa "a"
    // makes the - an operator.
    if (i < 2 || (text.at(i - 1) != u'e' && text.at(i - 1) != u'E'))
        return false;
    const QString mantissa = text.mid(operandStart, i - 1 - operandStart).trimmed();
    if (mantissa.isEmpty())
        return false;
    qsizetype k = 0;
    if (mantissa.at(0) == u'+' || mantissa.at(0) == u'-')
        ++k;
    bool digits = false;
    bool point = false;
    // Both the locale's separator and '.' count as a decimal point.
    const QChar separator = QLocale().decimalPoint().at(0);
    for (; k < mantissa.size(); ++k) {
        const QChar c = mantissa.at(k);
        if (isDigit(c))
            digits = true;
        else if (!point && (c == separator || c == u'.'))
            point = true;
        else
            return false;
    }
    return digits;
}

bool isConversion(TCommandType c)
{
    // Depends on the conversion commands lying in one contiguous range, the same range that
    // conversion() searches by name.
    return c >= ctTrunc && c <= ctStrToDateTime;
}

QString typeLetter(TVariableType type)
{
    // These letters are compared with the descriptor's typeLetters in CheckMethodArguments. A
    // pointer's "o" is checked against acceptsObject instead, and an empty letter is never
    // accepted.
    switch (type) {
    case vtString:
        return QStringLiteral("s");
    case vtInteger:
        return QStringLiteral("i");
    case vtFloat:
        return QStringLiteral("f");
    case vtDateTime:
        return QStringLiteral("d");
    case vtColor:
        return QStringLiteral("c");
    case vtBoolean:
        return QStringLiteral("b");
    case vtPointer:
        return QStringLiteral("o");
    case vtArray:
        return QStringLiteral("a");
    default:
        return QString();
    }
}

struct Failure
{
    // line stays -1 until fail records one.
    int line = -1;
    QString message;
};

// A recursive-descent reader over the lines. m_pos is the single cursor shared by nextLine,
// readHeader, readBlock and expectBlock; each statement consumes its own line and any blocks it
// opens, and the first error is kept in m_failure.
class Reader
{
public:
    Reader(const QStringList &lines, const ScriptContext &context, TVariable &locals)
        : m_lines(lines), m_context(context), m_host(context), m_locals(locals)
    {}

    // Returns false so that callers can write return fail(...). Every caller stops at once, so the
    // failure kept is the first one.
    bool fail(int line, const QString &message)
    {
        m_failure = {line, message};
        return false;
    }

    // The next line that is not empty or a comment, from m_pos; -1 at the end.
    int nextLine()
    {
        while (m_pos < m_lines.size()) {
            const QString t = m_lines.at(m_pos).trimmed();
            // A line starting with a backtick is a comment. The line found is not consumed;
            // callers advance m_pos themselves.
            if (!t.isEmpty() && !t.startsWith(u'`'))
                return int(m_pos);
            ++m_pos;
        }
        return -1;
    }
    QString text(int line) const { return m_lines.at(line).trimmed(); }

    bool readHeader(bool declare, OwnedList<TVariable> &declared, const TVariable &previous)
    {
        for (;;) {
            const int line = nextLine();
            if (line < 0)
                return fail(int(m_lines.size()) - 1 < 0 ? 0 : int(m_lines.size()) - 1,
                            QStringLiteral("\"{\" line is missing!"));
            const QString t = text(line);
            if (t == QStringLiteral("{"))
                return true;
            ++m_pos;
            if (declare && !declaration(line, t, declared, previous))
                return false;
        }
    }

    // Reads one line of the form "Type name, name;". For "Integer i, j;" the type is the text
    // before the first blank, and the names are the text between that blank and the final ';',
    // split at commas and trimmed.
    bool declaration(int line, const QString &t, OwnedList<TVariable> &declared,
                     const TVariable &previous)
    {
        const qsizetype blank = t.indexOf(u' ');
        if (blank < 0)
            return fail(line, QStringLiteral("Syntax Error!"));
        const QString typeName = t.left(blank);
        static const TVariableType types[] = {vtString, vtInteger, vtFloat,   vtDateTime,
                                              vtColor,  vtBoolean, vtPointer, vtArray};
        TVariableType type = vtNil;
        // Type names are matched without case against VariableTypeName. Nil is not among the
        // candidates, so it remains the mark for an unknown type.
        for (TVariableType candidate : types)
            if (sameText(typeName, VariableTypeName(candidate)))
                type = candidate;
        if (type == vtNil)
            return fail(line, QStringLiteral("Unknown variable type!"));
        if (!t.endsWith(u';'))
            return fail(line, QStringLiteral("\";\" is missing!"));
        const QStringList names = t.mid(blank + 1, t.size() - blank - 2).split(u',');
        for (const QString &raw : names) {
            const QString name = raw.trimmed();
            if (!IsValidIdentifier(name))
                return fail(line, QStringLiteral("Invalid variable name!"));
            for (const TVariable &v : declared)
                if (sameText(v.VarName, name))
                    return fail(line, QStringLiteral("Local varialbe redeclared!"));
            // A local declared before keeps its record (and an array its
            // elements); arrays cannot be made new here.
            const TVariable *old = nullptr;
            // Matched by both name and type, with the last match winning; a same-named local of
            // another type is made new instead.
            for (const TVariable &v : previous.ArrayValue)
                if (sameText(v.VarName, name) && v.VarType == type)
                    old = &v;
            if (old) {
                declared.append(old->clone());
                // The copy takes the spelling of the name as written now.
                declared.last().VarName = name;
            } else if (type == vtArray) {
                return fail(line, QStringLiteral("Unknown variable type!"));
            } else {
                TVariable &v = declared.append();
                v.VarName = name;
                v.VarType = type;
            }
        }
        return true;
    }

    // From a "{" line at m_pos to its "}" line; m_pos ends after it.
    bool readBlock(TAuActions &into, int depth)
    {
        const int open = int(m_pos);
        // The depth check fails on the "{" line itself, before anything inside the block is read.
        if (depth > MaxScriptNesting)
            return fail(open, QStringLiteral("Blocks are nested too deeply!"));
        ++m_pos;
        TAuAction *openIf = nullptr; // an IfThenElse of this block that may take an else
        for (;;) {
            const int line = nextLine();
            if (line < 0)
                return fail(int(m_lines.size()) - 1, QStringLiteral("\"}\" line is missing!"));
            const QString t = text(line);
            ++m_pos;
            if (t == QStringLiteral("}"))
                return true;
            // Quotes are checked on every line first, which findOutside relies on in all later
            // scanning.
            if (!script::quotesBalanced(t))
                return fail(line, QStringLiteral("Unterminated string!"));
            // else is allowed only directly after an IfThenElse in this block. Any other statement
            // clears openIf, and taking the else clears it too, so a second else is a syntax
            // error. The else block fills the if's Actions2.
            if (sameText(t, QStringLiteral("else"))) {
                if (!openIf)
                    return fail(line, QStringLiteral("Syntax Error!"));
                TAuAction *owner = openIf;
                openIf = nullptr;
                if (!expectBlock(line))
                    return false;
                if (!readBlock(owner->Actions2, depth + 1))
                    return false;
                continue;
            }
            // Each statement is parsed into a fresh action that is appended only on success, so a
            // failed line leaves nothing half-built in the list.
            auto action = std::make_unique<TAuAction>();
            if (!statement(line, t, *action, depth))
                return false;
            const bool isIf = action->Command == ctIfThenElse;
            TAuAction &added = into.Actions.append(std::move(action));
            openIf = isIf ? &added : nullptr;
        }
    }

    bool expectBlock(int line)
    {
        const int next = nextLine();
        // The "{" is only checked here, not consumed; readBlock takes it. At the end of the text,
        // the error points at the statement's own line.
        if (next < 0 || text(next) != QStringLiteral("{"))
            return fail(next < 0 ? line : next, QStringLiteral("\"{\" line expected!"));
        return true;
    }

    bool statement(int line, const QString &t, TAuAction &action, int depth)
    {
        // "[Name].Method(...);" is a call on a system object.
        if (t.startsWith(u'['))
            return systemCall(line, t, action);
        // The first space, dot, '=' or '(' outside quotes decides the statement.
        // "Label1.SetCaption('a');" stops at the dot, "x = a + 1;" stops at the space with rest "=
        // a + 1;", and "DoIt;" has none, so it is a custom method call. "if" needs a following
        // space: "if(x)" ends as a syntax error.
        const qsizetype end = findOutside(t, 0, [](QChar c, qsizetype) {
            return c == u' ' || c == u'.' || c == u'=' || c == u'(';
        });
        if (end < 0)
            return customCall(line, t, action);
        const QString token = t.left(end);
        const QChar at = t.at(end);
        if (at == u'.')
            return objectCall(line, t, token, action);
        const QString rest = t.mid(end).trimmed();
        if (sameText(token, QStringLiteral("loop")) && rest.startsWith(u'('))
            return loop(line, rest, action, depth);
        if (sameText(token, QStringLiteral("if")) && at == u' ')
            return condition(line, rest, action, depth);
        if (rest.startsWith(u'='))
            return operation(line, token, rest.mid(1), action);
        return fail(line, QStringLiteral("Syntax Error!"));
    }

    bool customCall(int line, const QString &t, TAuAction &action)
    {
        // A bare if or loop has none of the separators and would otherwise be looked up as a
        // method name, so each gets its own message here.
        if (sameText(t, QStringLiteral("if")))
            return fail(line, QStringLiteral("Bool variable expected!"));
        if (sameText(t, QStringLiteral("loop")))
            return fail(line, QStringLiteral("\"(\" expected!"));
        if (!t.endsWith(u';'))
            return fail(line, QStringLiteral("\";\" is missing!"));
        const QString name = t.chopped(1).trimmed();
        TAuActions *method = nullptr;
        // Page methods are searched before project ones, and a project list searches only the
        // project. The action keeps the found method's StringParam, not the name as typed.
        if (TPageData *page = m_context.pageOrNull())
            method = page->CustomMethods.find(name, apstScript);
        if (!method && m_context.project)
            method = m_context.project->CustomMethods.find(name, apstScript);
        if (!method)
            return fail(line, QStringLiteral("Syntax Error or undeclared identifier!"));
        action.Command = ctCallCustomMethod;
        action.Param1 = method->StringParam;
        return true;
    }

    // "(" arguments ")" ";" after the method name; the text after ")" must be ";".
    bool callTail(int line, const QString &t, qsizetype open, QStringList &args)
    {
        if (open < 0)
            return fail(line, QStringLiteral("\"(\" is missing!"));
        // The first ')' outside quotes after the '(' closes the call, and only ";" may follow it:
        // "Foo(a)" reports the missing ';', while "Foo(a); x" is a syntax error.
        const qsizetype close = findOutside(t, open, [](QChar c, qsizetype) { return c == u')'; });
        if (close < 0)
            return fail(line, QStringLiteral("\")\" is missing!"));
        const QString after = t.mid(close + 1).trimmed();
        if (!after.startsWith(u';'))
            return fail(line, QStringLiteral("\";\" is missing!"));
        if (after != QStringLiteral(";"))
            return fail(line, QStringLiteral("Syntax Error!"));
        args = splitArguments(t.mid(open + 1, close - open - 1));
        return true;
    }

    QString catalogMethod(int code, const QString &name) const
    {
        // Returns the catalog's spelling of the method, or an empty string when the family has no
        // such method for this kind of project.
        for (const QString &m : ListMethods(code, m_context.web()))
            if (sameText(m, name))
                return m;
        return QString();
    }

    bool systemCall(int line, const QString &t, TAuAction &action)
    {
        // The object name ends at the first ']', which must be followed directly by a dot.
        const qsizetype close = t.indexOf(u']');
        if (close < 0)
            return fail(line, QStringLiteral("\"]\" is missing!"));
        if (close + 1 >= t.size() || t.at(close + 1) != u'.')
            return fail(line, QStringLiteral("\".\" is missing!"));
        const QString objectName = t.mid(1, close - 1).trimmed();
        int code = NoMethodFamily;
        // Only the system object names for the project's kind are searched; the last
        // case-insensitive match gives the family code.
        for (const QString &name : SystemObjectNames(m_context.web()))
            if (sameText(name, objectName))
                code = MethodFamilyCode(name, apstNone);
        if (code == NoMethodFamily)
            return fail(line, QStringLiteral("Unknown method name!"));
        const qsizetype open =
            findOutside(t, close + 2, [](QChar c, qsizetype) { return c == u'('; });
        const QString method = catalogMethod(
            code, t.mid(close + 2, (open < 0 ? t.size() : open) - close - 2).trimmed());
        QStringList args;
        // The call's tail is checked before the method name, so a malformed line reports its
        // syntax error rather than an unknown method.
        if (!callTail(line, t, open, args))
            return false;
        if (method.isEmpty())
            return fail(line, QStringLiteral("Unknown method name!"));
        QString message;
        const QStringList rows = DescribeArguments(code, method, m_context.web(), apstScript);
        if (!CheckMethodArguments(args, rows, &m_locals, m_context, message, false,
                                  HasObjectRow(code)))
            return fail(line, message);
        action.Command = ctCallMethod;
        action.OptionInt = code;
        // Stores the canonical method name and the checked arguments, one per line, joined with CR
        // LF.
        action.Param2 = method;
        action.Param3 = args.join(QStringLiteral("\r\n"));
        return true;
    }

    // The kind of a call target in script syntax, its stored name in *name;
    // NoMethodFamily when nothing of that name exists.
    int targetKind(QString *name) const
    {
        const QString lower = name->toLower();
        if (lower == QStringLiteral("app")) {
            *name = QStringLiteral("App");
            return mfApp;
        }
        if (lower == QStringLiteral("form")) {
            *name = QStringLiteral("Form");
            return mfForm;
        }
        // Anything other than App or Form needs a page. The order is placed objects, then MenuBar.
        // items, then status panels, and the match stores its canonical name in *name.
        TPageData *page = m_context.page;
        if (!page)
            return NoMethodFamily;
        if (TAuObject *object = FindPageObject(page->PanelObject.get(), *name, apstScript)) {
            *name = object->ObjectName;
            return object->ObjectType;
        }
        if (lower.startsWith(QStringLiteral("menubar."))) {
            // Only the prefix is rewritten in canonical case; the rest of the path stays as typed.
            if (FindMenuItem(&page->MainMenu, *name, apstScript)) {
                *name = QStringLiteral("MenuBar.") + name->mid(8);
                return mfMenuItem;
            }
            return NoMethodFamily;
        }
        const int panel = StatusPanelIndex(*name, apstScript, true);
        if (panel >= 0 && panel < page->StatusPanels.count()) {
            *name = QStringLiteral("StatusBar.Panel") + QString::number(panel);
            return mfStatusBarPanel;
        }
        return NoMethodFamily;
    }

    bool objectCall(int line, const QString &t, const QString &token, TAuAction &action)
    {
        if (m_context.projectAction)
            return fail(line, QStringLiteral("Syntax Error for project event or method!"));
        const qsizetype open = findOutside(t, 0, [](QChar c, qsizetype) { return c == u'('; });
        // The target is everything before the last dot of the text up to '('.
        // "MenuBar.File.Open.Click();" gives target "MenuBar.File.Open" and method "Click".
        QString path = (open < 0 ? t : t.left(open)).trimmed();
        const qsizetype dot = path.lastIndexOf(u'.');
        QString target = dot > 0 ? path.left(dot) : token;
        const QString methodName = path.mid(dot + 1).trimmed();
        const int code = targetKind(&target);
        if (code == NoMethodFamily)
            return fail(line, QStringLiteral("Object can not be found!"));
        QStringList args;
        if (!callTail(line, t, open, args))
            return false;
        const QString method = catalogMethod(code, methodName);
        if (method.isEmpty())
            return fail(line, QStringLiteral("Unknown method name!"));
        const QStringList rows = DescribeArguments(code, method, m_context.web(), apstScript);
        // The target goes first in the argument lines, as CheckMethodArguments expects for object
        // methods, and it stays in the stored Param3.
        QStringList lines = QStringList{target} + args;
        QString message;
        if (!CheckMethodArguments(lines, rows, &m_locals, m_context, message, true,
                                  HasObjectRow(code)))
            return fail(line, message);
        action.Command = ctCallObjectMethod;
        action.OptionInt = code;
        action.Param1 = target;
        action.Param2 = method;
        action.Param3 = lines.join(QStringLiteral("\r\n"));
        return true;
    }

    bool typedVariable(int line, const QString &name, TVariableType type, QString &declared)
    {
        TVariable *v = GetVariable(name, &m_locals, m_context);
        if (!v)
            return fail(line, QStringLiteral("Variable can not be found: ") + quoted(name) + u'!');
        if (v->VarType != type)
            return fail(line, QStringLiteral("Incompatible variable type: ") + quoted(name) + u'!');
        // The action stores the variable's declared spelling, not the case as typed.
        declared = v->VarName;
        return true;
    }

    bool loop(int line, const QString &rest, TAuAction &action, int depth)
    {
        if (!rest.endsWith(u')'))
            return fail(line, QStringLiteral("\")\" expected!"));
        // Accepts "loop(i)" or "loop(i, stop)". The count must be an Integer variable and the
        // optional break a Boolean one; an omitted break or "~" is stored as "~".
        const QStringList parts = splitArguments(rest.mid(1, rest.size() - 2));
        if (parts.size() > 2)
            return fail(line, QStringLiteral("Syntax Error!"));
        action.Command = ctLoop;
        if (!typedVariable(line, parts.value(0), vtInteger, action.Param1))
            return false;
        const QString brk = parts.value(1);
        if (brk.isEmpty() || brk == QStringLiteral("~"))
            action.Param2 = QStringLiteral("~");
        else if (!typedVariable(line, brk, vtBoolean, action.Param2))
            return false;
        if (!expectBlock(line))
            return false;
        return readBlock(action.Actions1, depth + 1);
    }

    bool condition(int line, const QString &name, TAuAction &action, int depth)
    {
        action.Command = ctIfThenElse;
        // The text after "if " is the whole condition, a single Boolean variable. An else is
        // attached later by readBlock.
        action.OptionInt = -1;
        if (!typedVariable(line, name, vtBoolean, action.Param1))
            return false;
        if (!expectBlock(line))
            return false;
        return readBlock(action.Actions1, depth + 1);
    }

    bool operation(int line, const QString &target, const QString &tail, TAuAction &action)
    {
        const QString rest = tail.trimmed();
        if (!rest.endsWith(u';'))
            return fail(line, QStringLiteral("Line end \";\" is missing!"));
        const QString expr = rest.chopped(1).trimmed();
        action.Param1 = target;
        // A leading '!' makes a Not of the rest. Otherwise the first * / & | = < > or '(' outside
        // quotes picks a binary operation or a conversion; with none of them, the expression is an
        // assignment, an addition or a subtraction.
        if (expr.startsWith(u'!')) {
            action.Command = ctNot;
            action.Param2 = expr.mid(1).trimmed();
        } else {
            const qsizetype op = findOutside(expr, 0, [](QChar c, qsizetype) {
                return c == u'*' || c == u'/' || c == u'&' || c == u'|' || c == u'=' || c == u'<' ||
                       c == u'>' || c == u'(';
            });
            if (op < 0) {
                additive(expr, action);
            } else if (expr.at(op) == u'(') {
                if (!conversion(line, expr, op, action))
                    return false;
            } else {
                binary(expr, op, action);
            }
        }
        // Every operation needs a first operand, and all but assignment, Not and conversions also
        // need a second, so "x = a <;" fails here.
        if (action.Param2.isEmpty() || (action.Command != ctAssign && action.Command != ctNot &&
                                        !isConversion(action.Command) && action.Param3.isEmpty()))
            return fail(line, QStringLiteral("Syntax Error!"));
        QString message;
        // The action is then checked in the validate-only mode of the variable operations, against
        // the reader's locals and the context's scopes.
        if (!ExecuteVariableOperation(action, m_host, &m_locals, true, &message))
            return fail(line, message);
        return true;
    }

    void additive(const QString &expr, TAuAction &action)
    {
        qsizetype from = 0;
        // Leading signs belong to the first operand, so "-5" stays an assignment.
        while (from < expr.size() && (expr.at(from) == u'+' || expr.at(from) == u'-'))
            ++from;
        // The first + or - outside quotes that is not an exponent sign splits the expression.
        // "-1e-3 + y" skips the leading '-', passes the '-' after e (its mantissa is "-1") and
        // splits at '+', giving Add with "-1e-3" and "y".
        const qsizetype split = findOutside(expr, from, [&](QChar c, qsizetype i) {
            return (c == u'+' || c == u'-') && !isExponentSign(expr, i, 0);
        });
        if (split < 0) {
            action.Command = ctAssign;
            action.Param2 = expr;
            return;
        }
        action.Command = expr.at(split) == u'+' ? ctAdd : ctSub;
        action.Param2 = expr.left(split).trimmed();
        action.Param3 = expr.mid(split + 1).trimmed();
    }

    void binary(const QString &expr, qsizetype op, TAuAction &action)
    {
        const QChar c = expr.at(op);
        const QChar next = op + 1 < expr.size() ? expr.at(op + 1) : QChar();
        qsizetype width = 1;
        // Two-character operators take in the following character: "a<=b" gives LessOrEqu with
        // width 2, so the right operand starts after the '='. "==" works the same as "=".
        switch (c.unicode()) {
        case u'*':
            action.Command = ctMul;
            break;
        case u'/':
            action.Command = ctDiv;
            break;
        case u'&':
            action.Command = ctAnd;
            break;
        case u'|':
            action.Command = ctOr;
            break;
        case u'=':
            action.Command = ctEqu;
            width = next == u'=' ? 2 : 1;
            break;
        case u'<':
            action.Command = next == u'>' ? ctInequ : next == u'=' ? ctLessOrEqu : ctLess;
            width = action.Command == ctLess ? 1 : 2;
            break;
        // Only '>' reaches the default case, since operation() hands '(' to conversion().
        default:
            action.Command = next == u'=' ? ctGreaterOrEqu : ctGreater;
            width = action.Command == ctGreater ? 1 : 2;
            break;
        }
        action.Param2 = expr.left(op).trimmed();
        action.Param3 = expr.mid(op + width).trimmed();
    }

    bool conversion(int line, const QString &expr, qsizetype open, TAuAction &action)
    {
        const QString name = expr.left(open).trimmed();
        // ctClosePage marks that no conversion name has matched.
        action.Command = ctClosePage;
        for (int c = ctTrunc; c <= ctStrToDateTime; ++c)
            if (sameText(name, GetCommandName(c)))
                action.Command = static_cast<TCommandType>(c);
        if (action.Command == ctClosePage)
            return fail(line, QStringLiteral("Syntax Error!"));
        if (!expr.endsWith(u')'))
            return fail(line, QStringLiteral("\")\" expected!"));
        // The text between '(' and the final ')' gives one or two operands.
        const QStringList parts = splitArguments(expr.mid(open + 1, expr.size() - open - 2));
        if (parts.isEmpty() || parts.size() > 2)
            return fail(line, QStringLiteral("Syntax Error!"));
        action.Param2 = parts.at(0);
        action.Param3 = parts.value(1);
        // For commands from ctStrToInt on, a missing second operand is stored as "~".
        if (action.Param3.isEmpty() && action.Command >= ctStrToInt)
            action.Param3 = QStringLiteral("~");
        return true;
    }

    const QStringList &m_lines;
    const ScriptContext &m_context;
    ValidationHost m_host;
    TVariable &m_locals;
    // The cursor shared by the reader's methods and the first failure; ScriptsToActions reads both
    // directly.
    qsizetype m_pos = 0;
    Failure m_failure;
};

} // namespace

TVariable *GetVariable(const QString &name, TVariable *localVariables, const ScriptContext &context)
{
    const QString n = name.trimmed();
    // The name is trimmed, and a blank one matches nothing.
    if (n.isEmpty())
        return nullptr;
    auto find = [&](OwnedList<TVariable> &list) -> TVariable * {
        for (TVariable &v : list)
            if (sameText(v.VarName, n))
                return &v;
        return nullptr;
    };
    // Within each scope the first matching name wins, and a local hides a page or project variable
    // of the same name.
    if (localVariables)
        if (TVariable *v = find(localVariables->ArrayValue))
            return v;
    if (TPageData *page = context.pageOrNull())
        if (TVariable *v = find(page->Variables))
            return v;
    if (context.project)
        return find(context.project->Variables);
    return nullptr;
}

bool CheckMethodArguments(QStringList &arguments, const QStringList &rows,
                          TVariable *localVariables, const ScriptContext &context, QString &message,
                          bool isObjectMethod, bool hasObjectRow)
{
    // For object methods the target line is skipped; the signature's object row is skipped only
    // when the family has one.
    const int firstLine = isObjectMethod ? 1 : 0;
    const int firstRow = isObjectMethod && hasObjectRow ? 1 : 0;
    const qsizetype given = arguments.size() - firstLine;
    const qsizetype wanted = rows.size() - firstRow;
    // The counts must match exactly: an argument left out is written as "~", which only optional
    // rows accept.
    if (given > wanted) {
        message = QStringLiteral("Too many arguments!");
        return false;
    }
    if (given < wanted) {
        message = QStringLiteral("Not enough arguments!");
        return false;
    }
    for (qsizetype k = 0; k < given; ++k) {
        QString &arg = arguments[firstLine + k];
        const QString &row = rows.at(firstRow + k);
        // flags is the row text before the first ':', while the descriptor parsed from the whole
        // row gives the accepted types.
        const QString flags = row.section(u':', 0, 0);
        const ArgumentDescriptor d = ArgumentDescriptor::parse(row);
        // A known variable name wins over any literal reading. Its type letter must be accepted,
        // and the name is rewritten with its declared spelling.
        if (TVariable *v = GetVariable(arg, localVariables, context)) {
            const QString letter = typeLetter(v->VarType);
            const bool accepted = !letter.isEmpty() && (letter == QStringLiteral("o")
                                                            ? d.acceptsObject
                                                            : d.typeLetters().contains(letter));
            if (!accepted) {
                message = QStringLiteral("Incompatible variable type!");
                return false;
            }
            arg = v->VarName;
            continue;
        }
        // A required row that takes only variables rejects any literal.
        if (d.variableOnly && d.required) {
            message = QStringLiteral("Variable is request, but can not be found!");
            return false;
        }
        // The literal checks run in a fixed order: boolean (only if the row's flags hold b), "~",
        // Nil (flag o), integer, float, then quoted string. So "3" for a float row passes as an
        // integer literal and is rewritten by IntegerText.
        const auto boolean = ParseBooleanLiteral(arg);
        if (flags.contains(u'b') && boolean) {
            arg = BooleanText(*boolean);
            continue;
        }
        if (arg == QStringLiteral("~")) {
            if (d.required) {
                message = QStringLiteral("Argument can not be ignored!");
                return false;
            }
            continue;
        }
        if (flags.contains(u'o') && IsNilLiteral(arg)) {
            arg = NilText();
            continue;
        }
        if (const auto i = ParseIntegerLiteral(arg)) {
            if (!(d.acceptsInteger || d.acceptsFloat || d.acceptsColor || d.acceptsDateTime)) {
                message = QStringLiteral("Incompatible value!");
                return false;
            }
            arg = IntegerText(*i);
            continue;
        }
        if (const auto f = ParseFloatLiteral(arg)) {
            if (!(d.acceptsFloat || d.acceptsDateTime)) {
                message = QStringLiteral("Incompatible value!");
                return false;
            }
            arg = FloatText(*f);
            continue;
        }
        if (d.acceptsString) {
            // A string must start and end with the same quote and be at least two characters long;
            // it is kept unchanged.
            if (arg.size() >= 2 && (arg.front() == u'\'' || arg.front() == u'"') &&
                arg.back() == arg.front())
                continue;
            message = QStringLiteral("Invalid string format('xxxx' or \"xxxx\")!");
            return false;
        }
        message = QStringLiteral("Syntax Error!");
        return false;
    }
    return true;
}

int ScriptsToActions(TAuActions &actions, const QStringList &lines, bool declareVariables,
                     const ScriptContext &context, TVariable &localVariables, QString *message)
{
    // Read into copies: on any error the list and its locals stay as they were.
    TVariable locals;
    locals.VarType = vtArray;
    // Without declarations the inherited locals are cloned, so the checks see them while the
    // caller's records stay untouched.
    if (!declareVariables)
        for (const TVariable &v : localVariables.ArrayValue)
            locals.ArrayValue.append(v.clone());
    Reader reader(lines, context, locals);
    TAuActions read;
    // readHeader receives the caller's locals as the previous ones, so a local declared again
    // keeps its record.
    bool ok = reader.readHeader(declareVariables, locals.ArrayValue, localVariables) &&
              reader.readBlock(read, 1);
    // Anything other than blank or comment lines after the final "}" fails at that line.
    if (ok && reader.nextLine() >= 0)
        ok = reader.fail(int(reader.m_pos), QStringLiteral("Text after final \"}\" line!"));
    if (!ok) {
        if (message)
            *message = reader.m_failure.message;
        // qMax keeps the reported line at 0 or above.
        return qMax(0, reader.m_failure.line);
    }
    // Only the action list is replaced. The locals are replaced only when the header declared
    // them; otherwise the clones are dropped.
    actions.Actions = std::move(read.Actions);
    if (declareVariables) {
        localVariables.ArrayValue = std::move(locals.ArrayValue);
        localVariables.VarType = vtArray;
    }
    return -1;
}

} // namespace pw
