/*
 * Translates a user's table filter into a parameterised SQL condition. Parser first tokenizes the
 * whole text, then descends by precedence: expression joins with OR, conjunction with AND,
 * negation handles NOT and parentheses, and comparison reads a field, an operator and a literal.
 * The generated SQL holds only quoted field names, keywords and "?" placeholders, and the literal
 * values are gathered in order in m_values. The first error recorded stops the parse, and run
 * returns either the SQL with its values or that message.
 */
#include "database/filterexpression.h"

namespace pw {

namespace {

// Deep enough for any hand-written filter, shallow enough for the stack.
constexpr int MaxNesting = 64;

struct Token
{
    enum Kind
    {
        End,
        Word,   // a plain name or keyword
        Name,   // [name] or "name"
        String, // 'text'
        Number,
        Operator, // = <> != < > <= >=
        Open,
        Close,
    };
    Kind kind = End;
    QString text;
    // Offset of the token's first character; messages show it counted from 1.
    qsizetype at = 0;
};

class Parser
{
public:
    // Holds references to the text, fields and quote function, so the Parser must not outlive
    // them; ParseFilter uses it only as a temporary.
    Parser(const QString &text, const QStringList &fields,
           const std::function<QString(const QString &)> &quote)
        : m_text(text), m_fields(fields), m_quote(quote)
    {}

    FilterCondition run()
    {
        FilterCondition out;
        if (!tokenize()) {
            out.error = m_error;
            return out;
        }
        QString sql;
        // expression may stop early at a token no rule accepts, and leftover tokens are then an
        // error: "a = 1 b" fails at "b", position 7.
        if (expression(sql, 0) && peek().kind != Token::End)
            fail(QStringLiteral("Unexpected \"%1\" at position %2")
                     .arg(peek().text)
                     .arg(peek().at + 1));
        if (!m_error.isEmpty()) {
            out.error = m_error;
            return out;
        }
        out.sql = sql;
        out.values = m_values;
        return out;
    }

private:
    // Keeps only the first message, so a later failure cannot overwrite the cause. It returns
    // false so a rule can return it directly.
    bool fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    // Splits the whole text first and appends an End token at offset n, so peek never reads past
    // the list.
    bool tokenize()
    {
        const qsizetype n = m_text.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = m_text[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.at = i;
            if (c == u'\'') {
                t.kind = Token::String;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (m_text[i] == u'\'') {
                        // Two quotes in a row stand for one quote: 'it''s' gives it's.
                        if (i + 1 < n && m_text[i + 1] == u'\'') {
                            t.text += u'\'';
                            i += 2;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    t.text += m_text[i++];
                }
                if (!closed)
                    return fail(QStringLiteral("A text started at position %1 is not closed")
                                    .arg(t.at + 1));
            } else if (c == u'[' || c == u'"') {
                // A name runs to the first closing character and has no escape, so it cannot
                // contain that character.
                const QChar close = c == u'[' ? u']' : u'"';
                const qsizetype end = m_text.indexOf(close, i + 1);
                if (end < 0)
                    return fail(QStringLiteral("A field name started at position %1 is not closed")
                                    .arg(t.at + 1));
                t.kind = Token::Name;
                t.text = m_text.mid(i + 1, end - i - 1);
                i = end + 1;
            } else if (c.isDigit() || (c == u'.' && i + 1 < n && m_text[i + 1].isDigit()) ||
                       ((c == u'-' || c == u'+') && i + 1 < n &&
                        (m_text[i + 1].isDigit() || m_text[i + 1] == u'.'))) {
                t.kind = Token::Number;
                t.text += c;
                ++i;
                while (i < n && (m_text[i].isDigit() || m_text[i] == u'.' || m_text[i] == u'e' ||
                                 m_text[i] == u'E' ||
                                 ((m_text[i] == u'-' || m_text[i] == u'+') &&
                                  (m_text[i - 1] == u'e' || m_text[i - 1] == u'E'))))
                    t.text += m_text[i++];
            } else if (c.isLetter() || c == u'_') {
                t.kind = Token::Word;
                while (i < n && (m_text[i].isLetterOrNumber() || m_text[i] == u'_'))
                    t.text += m_text[i++];
            } else if (c == u'(' || c == u')') {
                t.kind = c == u'(' ? Token::Open : Token::Close;
                t.text = c;
                ++i;
            } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
                t.kind = Token::Operator;
                t.text = c;
                ++i;
                // A second character joins the operator when it is "=", or ">" after "<"; a lone
                // "!" is refused.
                if (i < n && (m_text[i] == u'=' || (c == u'<' && m_text[i] == u'>')))
                    t.text += m_text[i++];
                if (t.text == QLatin1String("!"))
                    return fail(QStringLiteral("Unexpected \"!\" at position %1").arg(t.at + 1));
            } else {
                return fail(
                    QStringLiteral("Unexpected \"%1\" at position %2").arg(c).arg(t.at + 1));
            }
            m_tokens.push_back(t);
        }
        m_tokens.push_back(Token{Token::End, QString(), n});
        return true;
    }

    const Token &peek() const { return m_tokens[m_pos]; }
    // take never moves past the End token, so taking at the end keeps returning it.
    Token take() { return m_tokens[m_pos < m_tokens.size() - 1 ? m_pos++ : m_pos]; }
    bool isWord(const Token &t, const char *word) const
    {
        // Keywords match in any letter case.
        return t.kind == Token::Word &&
               t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool acceptWord(const char *word)
    {
        if (!isWord(peek(), word))
            return false;
        ++m_pos;
        return true;
    }
    QString where(const Token &t) const
    {
        return t.kind == Token::End
                   ? QStringLiteral("the end")
                   : QStringLiteral("\"%1\" at position %2").arg(t.text).arg(t.at + 1);
    }

    // OR has the lowest precedence, so "a=1 OR b=2 AND c=3" reads as a=1 OR (b=2 AND c=3). The SQL
    // is written in the same order without added parentheses, since SQL also ranks AND above OR.
    bool expression(QString &sql, int depth)
    {
        if (depth > MaxNesting)
            return fail(QStringLiteral("The filter is nested too deeply"));
        QString left;
        if (!conjunction(left, depth))
            return false;
        while (acceptWord("OR")) {
            QString right;
            if (!conjunction(right, depth))
                return false;
            left += QStringLiteral(" OR ") + right;
        }
        sql += left;
        return true;
    }

    bool conjunction(QString &sql, int depth)
    {
        QString left;
        if (!negation(left, depth))
            return false;
        while (acceptWord("AND")) {
            QString right;
            if (!negation(right, depth))
                return false;
            left += QStringLiteral(" AND ") + right;
        }
        sql += left;
        return true;
    }

    bool negation(QString &sql, int depth)
    {
        if (acceptWord("NOT")) {
            // Checked here as well, because a chain of NOTs recurses without passing through
            // expression.
            if (depth + 1 > MaxNesting)
                return fail(QStringLiteral("The filter is nested too deeply"));
            QString inner;
            if (!negation(inner, depth + 1))
                return false;
            sql += QStringLiteral("NOT ") + inner;
            return true;
        }
        if (peek().kind == Token::Open) {
            take();
            QString inner;
            if (!expression(inner, depth + 1))
                return false;
            if (peek().kind != Token::Close)
                return fail(QStringLiteral("A closing parenthesis is missing before %1")
                                .arg(where(peek())));
            take();
            // The parentheses are copied into the SQL so the user's grouping is kept.
            sql += u'(' + inner + u')';
            return true;
        }
        return comparison(sql);
    }

    // Matches the name against fields ignoring case and quotes the spelling from fields. With an
    // empty list any name is quoted as written.
    bool fieldName(QString &quoted)
    {
        const Token t = take();
        if (t.kind != Token::Word && t.kind != Token::Name)
            return fail(QStringLiteral("A field name is expected instead of %1").arg(where(t)));
        for (const QString &f : m_fields)
            if (f.compare(t.text, Qt::CaseInsensitive) == 0) {
                quoted = m_quote(f);
                return true;
            }
        if (m_fields.isEmpty()) {
            quoted = m_quote(t.text);
            return true;
        }
        return fail(QStringLiteral("The field \"%1\" can not be found").arg(t.text));
    }

    // Each literal becomes "?" with its value appended. An integer that fits in qlonglong binds as
    // an integer and anything else as a double: "10" binds 10 and "1.5" binds 1.5.
    bool literal(QString &sql)
    {
        const Token t = take();
        QVariant value;
        if (t.kind == Token::String) {
            value = t.text;
        } else if (t.kind == Token::Number) {
            bool ok = false;
            const qlonglong whole = t.text.toLongLong(&ok);
            if (ok) {
                value = whole;
            } else {
                const double real = t.text.toDouble(&ok);
                if (!ok)
                    return fail(QStringLiteral("\"%1\" is not a number").arg(t.text));
                value = real;
            }
        } else if (isWord(t, "TRUE") || isWord(t, "FALSE")) {
            // TRUE and FALSE bind as bool values.
            value = isWord(t, "TRUE");
        } else {
            return fail(QStringLiteral("A value is expected instead of %1").arg(where(t)));
        }
        sql += u'?';
        m_values << value;
        return true;
    }

    bool comparison(QString &sql)
    {
        QString field;
        if (!fieldName(field))
            return false;
        // IS [NOT] NULL adds no parameter.
        if (acceptWord("IS")) {
            const bool negated = acceptWord("NOT");
            if (!acceptWord("NULL"))
                return fail(QStringLiteral("NULL is expected instead of %1").arg(where(peek())));
            sql += field + (negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
            return true;
        }
        // NOT here is taken only as part of NOT LIKE; when LIKE is missing, the error names the
        // token after NOT.
        const bool notLike = isWord(peek(), "NOT");
        if (notLike)
            take();
        if (acceptWord("LIKE")) {
            const Token t = take();
            if (t.kind != Token::String)
                return fail(
                    QStringLiteral("A text pattern is expected instead of %1").arg(where(t)));
            QString pattern = t.text;
            // Wildcards are translated to SQL's: 'A*' becomes 'A%'. A "%" or "_" already in the
            // pattern passes through with the same meaning.
            pattern.replace(u'*', u'%').replace(u'?', u'_');
            sql += field + (notLike ? QStringLiteral(" NOT LIKE ?") : QStringLiteral(" LIKE ?"));
            m_values << pattern;
            return true;
        }
        if (notLike)
            return fail(QStringLiteral("LIKE is expected instead of %1").arg(where(peek())));
        const Token op = take();
        if (op.kind != Token::Operator)
            return fail(QStringLiteral("A comparison is expected instead of %1").arg(where(op)));
        // "!=" is written as "<>", and the other operators pass through as typed.
        sql +=
            field + u' ' + (op.text == QLatin1String("!=") ? QStringLiteral("<>") : op.text) + u' ';
        return literal(sql);
    }

    const QString &m_text;
    const QStringList &m_fields;
    const std::function<QString(const QString &)> &m_quote;
    QList<Token> m_tokens;
    qsizetype m_pos = 0;
    // One value per "?" in the order they appear in the SQL, since literals are appended while
    // parsing left to right.
    QVariantList m_values;
    QString m_error;
};

} // namespace

FilterCondition ParseFilter(const QString &filter, const QStringList &fields,
                            const std::function<QString(const QString &)> &quote)
{
    // A blank filter gives an empty condition with no error.
    if (filter.trimmed().isEmpty())
        return {};
    return Parser(filter, fields, quote).run();
}

} // namespace pw
