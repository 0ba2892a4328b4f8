// The script form of an action list: the writer.
#include "methods/arguments.h"
#include "methods/catalog.h"
#include "methods/script.h"
#include "methods/script_p.h"

#include "engine/values.h"

namespace pw {

QString GetCommandName(int command)
{
    return CommandEditorLabel(command);
}

TCommandType GetCommandType(const QString &name)
{
    for (int c = 0; c < CommandTypeCount; ++c)
        if (CommandEditorLabel(c) == name)
            return static_cast<TCommandType>(c);
    return ctClosePage;
}

bool IsScriptCommand(TCommandType command)
{
    switch (command) {
    case ctIfThenElse:
    case ctLoop:
    case ctCallObjectMethod:
    case ctCallMethod:
    case ctCallCustomMethod:
        return true;
    default:
        return (command >= ctAssign && command <= ctGreaterOrEqu) ||
               (command >= ctTrunc && command <= ctStrToDateTime);
    }
}

namespace script {

QString binaryOperator(TCommandType command)
{
    switch (command) {
    case ctAdd:
        return QStringLiteral(" + ");
    case ctSub:
        return QStringLiteral(" - ");
    case ctMul:
        return QStringLiteral(" * ");
    case ctDiv:
        return QStringLiteral(" / ");
    case ctAnd:
        return QStringLiteral(" & ");
    case ctOr:
        return QStringLiteral(" | ");
    case ctEqu:
        return QStringLiteral(" = ");
    case ctInequ:
        return QStringLiteral(" <> ");
    case ctLess:
        return QStringLiteral(" < ");
    case ctGreater:
        return QStringLiteral(" > ");
    case ctLessOrEqu:
        return QStringLiteral(" <= ");
    case ctGreaterOrEqu:
        return QStringLiteral(" >= ");
    default:
        return QString();
    }
}

bool quotesBalanced(const QString &text)
{
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        }
    }
    return quote.isNull();
}

} // namespace script

namespace {

using script::binaryOperator;

// A parameter as the script shows it. A quoted text holding its own quote
// character is written in the other quote; holding both, or a line break, it
// has no script form.
bool scriptParameter(const QString &text, QString &out, QString *message)
{
    if (text.contains(u'\r') || text.contains(u'\n')) {
        if (message)
            *message =
                QStringLiteral("Can not convert a parameter holding a line break to script!");
        return false;
    }
    out = text;
    if (text.size() >= 2 && (text.front() == u'\'' || text.front() == u'"') &&
        text.back() == text.front()) {
        const QChar quote = text.front();
        const QChar other = quote == u'\'' ? QChar(u'"') : QChar(u'\'');
        const QString inner = text.mid(1, text.size() - 2);
        if (inner.contains(quote)) {
            if (inner.contains(other)) {
                if (message)
                    *message = QStringLiteral(
                        "Can not convert a text holding both quote characters to script!");
                return false;
            }
            out = other + inner + other;
        }
    }
    if (!script::quotesBalanced(out)) {
        if (message)
            *message = QStringLiteral("Can not convert the text %1 to script!")
                           .arg(QLatin1Char('"') + text + QLatin1Char('"'));
        return false;
    }
    return true;
}

class Writer
{
public:
    explicit Writer(QStringList &lines) : m_lines(lines) {}

    bool writeBlock(const TAuActions &actions, int indent, bool topLevel, int *caretLine)
    {
        const QString pad(indent, u' ');
        m_lines.append(pad + u'{');
        for (const TAuAction &action : actions.Actions)
            if (!writeAction(action, indent + 2))
                return false;
        if (topLevel) {
            if (caretLine)
                *caretLine = int(m_lines.size());
            m_lines.append(QString(indent + 2, u' '));
        }
        m_lines.append(pad + u'}');
        return true;
    }

    QString message;

private:
    bool refuse(const TAuAction &action)
    {
        message = QStringLiteral("Can not convert \"%1\" action to script!")
                      .arg(GetCommandName(action.Command));
        return false;
    }

    bool param(const QString &text, QString &out) { return scriptParameter(text, out, &message); }

    bool arguments(const QStringList &lines, QString &out)
    {
        QStringList args;
        for (const QString &line : lines) {
            QString a;
            if (!param(line, a))
                return false;
            args.append(a);
        }
        out = args.join(QStringLiteral(", "));
        return true;
    }

    bool writeAction(const TAuAction &action, int indent)
    {
        const QString pad(indent, u' ');
        QString p1, p2, p3;
        if (!param(action.Param1, p1))
            return false;
        const TCommandType c = action.Command;
        if (c != ctCallObjectMethod && c != ctCallMethod) {
            if (!param(action.Param2, p2) || !param(action.Param3, p3))
                return false;
        } else if (!param(action.Param2, p2)) {
            return false;
        }
        switch (c) {
        case ctIfThenElse:
            // Only the Boolean-variable form reads back as what it was.
            if (action.OptionInt != -1)
                return refuse(action);
            m_lines.append(pad + QStringLiteral("if ") + p1);
            if (!writeBlock(action.Actions1, indent, false, nullptr))
                return false;
            if (!action.Actions2.Actions.isEmpty()) {
                m_lines.append(pad + QStringLiteral("else"));
                if (!writeBlock(action.Actions2, indent, false, nullptr))
                    return false;
            }
            return true;
        case ctLoop:
            m_lines.append(pad + QStringLiteral("loop (") + p1 + QStringLiteral(", ") +
                           (p2.isEmpty() ? QStringLiteral("~") : p2) + u')');
            return writeBlock(action.Actions1, indent, false, nullptr);
        case ctCallObjectMethod: {
            QString args;
            if (!arguments(ArgumentLines(action.Param3).mid(1), args))
                return false;
            m_lines.append(pad + p1 + u'.' + p2 + u'(' + args + QStringLiteral(");"));
            return true;
        }
        case ctCallMethod: {
            QString args;
            if (!arguments(ArgumentLines(action.Param3), args))
                return false;
            m_lines.append(pad + u'[' + MethodFamilyName(action.OptionInt) + QStringLiteral("].") +
                           p2 + u'(' + args + QStringLiteral(");"));
            return true;
        }
        case ctCallCustomMethod:
            m_lines.append(pad + p1 + u';');
            return true;
        case ctAssign:
            m_lines.append(pad + p1 + QStringLiteral(" = ") + p2 + u';');
            return true;
        case ctNot:
            m_lines.append(pad + p1 + QStringLiteral(" = ! ") + p2 + u';');
            return true;
        default:
            break;
        }
        const QString op = binaryOperator(c);
        if (!op.isEmpty()) {
            m_lines.append(pad + p1 + QStringLiteral(" = ") + p2 + op + p3 + u';');
            return true;
        }
        if (c >= ctTrunc && c <= ctStrToDateTime) {
            QString line = pad + p1 + QStringLiteral(" = ") + GetCommandName(c) + u'(' + p2;
            if (!p3.isEmpty())
                line += QStringLiteral(", ") + p3;
            m_lines.append(line + QStringLiteral(");"));
            return true;
        }
        return refuse(action);
    }

    QStringList &m_lines;
};

} // namespace

bool ActionsToScripts(const TAuActions &actions, const TVariable &variables, bool nested,
                      QStringList &lines, QString *message, int *caretLine)
{
    QStringList out;
    const OwnedList<TVariable> &vars = variables.ArrayValue;
    if (!nested)
        out.append(vars.isEmpty() ? QStringLiteral("`You can add local variables here`")
                                  : QStringLiteral("`-----Local Variables-----`"));
    else if (!vars.isEmpty())
        out.append(QStringLiteral("`Local Variables inherited, do not edit`"));
    for (const TVariable &v : vars)
        out.append(VariableTypeName(v.VarType) + u' ' + v.VarName + u';');
    out.append(QString());
    out.append(QStringLiteral("`-----begin-----`"));
    Writer writer(out);
    int caret = -1;
    if (!writer.writeBlock(actions, 0, true, &caret)) {
        if (message)
            *message = writer.message;
        return false;
    }
    out.append(QStringLiteral("`-----end-----`"));
    lines = out;
    if (caretLine)
        *caretLine = caret;
    return true;
}

} // namespace pw
