// The base of the program's document: it owns the data that the view shows.
// The framework's single-document template creates one and destroys it at exit.
#pragma once

class CDocument {
public:
    virtual ~CDocument() = default;
};
