#include "PedigreeDoc.h"

#include "KinshipEngine.h"

namespace {

// The engine with the files it reads, so that a reopening frees neither
// while a worker still uses them.
struct EngineOfFiles {
    explicit EngineOfFiles(std::shared_ptr<const CHorseDatabase> files) : database(std::move(files)), engine(*database) {}
    std::shared_ptr<const CHorseDatabase> database;
    CKinshipEngine engine;
};

}  // namespace

std::shared_ptr<const CKinshipEngine> CPedigreeDoc::KinshipEngine() const
{
    const std::lock_guard lock(m_kinshipMutex);
    if (!m_kinship || &m_kinship->Graph().Database() != m_database.get()) {
        auto owner = std::make_shared<const EngineOfFiles>(m_database);
        m_kinship = std::shared_ptr<const CKinshipEngine>(owner, &owner->engine);
    }
    return m_kinship;
}
