#include "platform/physics/PresizedConstraintSolver.h"

#include <algorithm>

namespace engine {

PresizedConstraintSolver::PresizedConstraintSolver(int bodies, int contacts) {
    // A solver body for each moving body and one for the fixed world; a friction constraint
    // for each contact point, and up to three rolling and spinning ones.
    m_tmpSolverBodyPool.reserve(bodies + 1);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(3 * contacts);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(contacts);
}

int PresizedConstraintSolver::ContactCapacity() const {
    return std::min({m_tmpSolverContactConstraintPool.capacity(),
                     m_tmpSolverContactFrictionConstraintPool.capacity(),
                     m_orderTmpConstraintPool.capacity(),
                     m_orderFrictionConstraintPool.capacity()});
}

int PresizedConstraintSolver::RollingFrictionCapacity() const {
    return m_tmpSolverContactRollingFrictionConstraintPool.capacity();
}

int PresizedConstraintSolver::BodyCapacity() const {
    return m_tmpSolverBodyPool.capacity();
}

}  // namespace engine
