// The base of the program's document: it owns the data that the views show
// and tells them when it changed. The framework's single-document template
// creates one and destroys it at exit.
#pragma once

#include <utility>
#include <vector>

class CDocument;

// A view as its document sees it.
class IDocumentView {
public:
    // The document's contents changed: show them anew.
    virtual void OnUpdate() = 0;
    // The stud book under the document was opened anew from other files:
    // every record the view keeps belongs to files that are gone. By default
    // the view shows the document anew.
    virtual void OnStudBookChanged() { OnUpdate(); }
    // The document is going away; the view must not use it any more.
    virtual void OnDocumentGone() = 0;

protected:
    ~IDocumentView() = default;
};

class CDocument {
public:
    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;
    virtual ~CDocument()
    {
        for (IDocumentView* view : std::exchange(m_views, {}))
            view->OnDocumentGone();
    }

    void AddView(IDocumentView* view) { m_views.push_back(view); }
    void RemoveView(IDocumentView* view) { std::erase(m_views, view); }
    // Tells every view that the document's contents changed.
    void UpdateAllViews()
    {
        // A view may open or close another while it updates.
        for (IDocumentView* view : std::vector<IDocumentView*>(m_views))
            view->OnUpdate();
    }

    // Tells every view that the stud book changed under the document.
    void StudBookChangedAllViews()
    {
        for (IDocumentView* view : std::vector<IDocumentView*>(m_views))
            view->OnStudBookChanged();
    }

private:
    std::vector<IDocumentView*> m_views;
};
