/*
 * Declares one painting class for all report objects and a macro that stamps out an empty Qt
 * subclass per report object class, so each keeps its own class name while sharing the painting.
 */
#pragma once

#include "objects/widgets/control.h"
#include "objects/widgets/picture.h"

#include <QFrame>

namespace pw {

// Report objects: the report page, its bands and the printed items, drawn as
// the report designer shows them. Printing and preview come with the report
// engine.
class TAuReportItem : public QFrame, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuReportItem(QWidget *parent);

protected:
    // Chooses what to draw from the object's properties, not from the subclass.
    void paintEvent(QPaintEvent *event) override;

private:
    // Kept per item, so an image item decodes once rather than on every repaint.
    LazyPicture m_picture;
};

// Each generated class only forwards its parent; parent defaults to null here but not on the base.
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
