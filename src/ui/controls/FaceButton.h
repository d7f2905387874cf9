#pragma once
// Small square picture buttons that start a report or an operation: a normal
// face while idle, an active face while the pointer is over the button or
// holds it down, and Action after a press released strictly inside. The whole
// look is the face picture; there is no text and no keyboard behaviour.

#include <QPixmap>
#include <QString>
#include <QWidget>

class FaceButton : public QWidget {
    Q_OBJECT
public:
    QString Caption() const { return mCaption; }
    // Stored and repainted at once; the text is never drawn.
    void SetCaption(const QString& text);

    // The picture painted at the top left corner.
    QPixmap Backdrop() const { return mBackdrop; }
    void SetBackdrop(const QPixmap& picture);
    QPixmap NormalFace() const;
    QPixmap ActiveFace() const;

    // Event handlers; x and y are relative to the button's top left corner.
    bool MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void MouseEnter();
    void MouseExit();
    void Open();

    QString mCaption;
    // Set by a press and by re-entry while held, cleared when the pointer leaves.
    bool mHighlight = false;
    // From a press on the button until the next release.
    bool mDown = false;

signals:
    void Action();

protected:
    FaceButton(QString normalFace, QString activeFace, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Qt holds back enter and leave while a button is down, so the moves of a
    // held press tell when the pointer crosses the edge.
    void PointerAt(bool inside);

    QString normalFace_;
    QString activeFace_;
    QPixmap mBackdrop;
    bool pointerInside_ = false;
};

// Face "report1", active face "report2".
class ReportButton : public FaceButton {
    Q_OBJECT
public:
    explicit ReportButton(QWidget* parent = nullptr);
};

// Face "pencil1", active face "pencil2".
class EditButton : public FaceButton {
    Q_OBJECT
public:
    explicit EditButton(QWidget* parent = nullptr);
};
