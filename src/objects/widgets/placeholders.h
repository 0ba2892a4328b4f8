#pragma once

#include "objects/widgets/control.h"
#include "objects/widgets/picture.h"

#include <QFrame>

namespace pw {

// Objects whose real widgets come with their modules (charts, media, PDF,
// web pages): a frame with the object's kind and what it will show.
class TAuPlaceholder : public QFrame, public TAuControl
{
    Q_OBJECT

public:
    TAuPlaceholder(const QString &title, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual QString note() const = 0;
    virtual QColor background() const { return QColor(Qt::white); }

private:
    QString m_title;
};

class TAuDBChart : public TAuPlaceholder
{
    Q_OBJECT

public:
    explicit TAuDBChart(QWidget *parent = nullptr);

protected:
    QString note() const override;
};

// Report objects: the report page, its bands and the printed items, drawn as
// the report designer shows them. Printing and preview come with the report
// engine.
class TAuReportItem : public QFrame, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuReportItem(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LazyPicture m_picture;
};

#define PW_REPORT_CLASS(Name)                                                                      \
    class Name : public TAuReportItem                                                              \
    {                                                                                              \
        Q_OBJECT                                                                                   \
    public:                                                                                        \
        explicit Name(QWidget *parent = nullptr) : TAuReportItem(parent) {}                        \
    };

PW_REPORT_CLASS(TAuReport)
PW_REPORT_CLASS(TAuRepBand)
PW_REPORT_CLASS(TAuRepSubDetailBand)
PW_REPORT_CLASS(TAuRepLabel)
PW_REPORT_CLASS(TAuRepDBText)
PW_REPORT_CLASS(TAuRepSysData)
PW_REPORT_CLASS(TAuRepShape)
PW_REPORT_CLASS(TAuRepExpr)
PW_REPORT_CLASS(TAuRepMemo)
PW_REPORT_CLASS(TAuRepDBRichText)
PW_REPORT_CLASS(TAuRepRichText)
PW_REPORT_CLASS(TAuRepDBImage)
PW_REPORT_CLASS(TAuRepImage)
PW_REPORT_CLASS(TAuRepContainer)

#undef PW_REPORT_CLASS

} // namespace pw
