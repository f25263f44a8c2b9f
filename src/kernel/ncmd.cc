//------------------------------------------------------------------------------
//  ncmd.cc
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/ncmdproto.h"

nCmd::nCmd(nCmdProto* proto) :
    cmdProto(proto),
    outArgIndex(0),
    inArgIndex(0)
{
    n_assert(proto);
    // Inputs are stored after the outputs in args, so the input cursor starts at the number of
    // outputs: with one output and two inputs, In() hands out args[1] and then args[2].
    this->inArgIndex = proto->GetNumOutArgs();
}

nCmd::nCmd(const nCmd& rhs) :
    cmdProto(rhs.cmdProto),
    outArgIndex(0),
    inArgIndex(rhs.cmdProto->GetNumOutArgs())
{
    // All N_MAXNUM_ARGS slots are copied, whatever the prototype's count; the cursors start
    // rewound, and the error state starts cleared from its member defaults.
    for (int i = 0; i < N_MAXNUM_ARGS; i++)
    {
        this->args[i] = rhs.args[i];
    }
}

void nCmd::Rewind()
{
    this->outArgIndex = 0;
    this->inArgIndex = this->cmdProto->GetNumOutArgs();
}

nArg* nCmd::In()
{
    // Bounded by the prototype's total argument count, because input indices continue after the
    // outputs.
    n_assert(this->inArgIndex < this->cmdProto->GetNumArgs());
    return &this->args[this->inArgIndex++];
}

nArg* nCmd::Out()
{
    n_assert(this->outArgIndex < this->GetNumOutArgs());
    return &this->args[this->outArgIndex++];
}

/*
 * SetInArgsFromVarArgs --
 *     Fills the inputs from a variable argument list (signals emitted or
 *     posted with plain function arguments); the list itself is not used up.
 */
void nCmd::SetInArgsFromVarArgs(va_list args)
{
    va_list argsCopy;
    // A copy is consumed, so the caller's list stays usable after this call.
    va_copy(argsCopy, args);
    this->Rewind();
    for (int i = 0; i < this->GetNumInArgs(); i++)
    {
        this->In()->SetFromVarArgs(&argsCopy);
    }
    va_end(argsCopy);
    this->Rewind();
}

nArg* nCmd::GetArg(int index)
{
    n_assert((index >= 0) && (index < N_MAXNUM_ARGS));
    return &this->args[index];
}

nFourCC nCmd::GetId() const
{
    return this->cmdProto->GetId();
}

int nCmd::GetNumInArgs() const
{
    return this->cmdProto->GetNumInArgs();
}

int nCmd::GetNumOutArgs() const
{
    return this->cmdProto->GetNumOutArgs();
}

void nCmd::SetError(const char* msg)
{
    this->hasError = true;
    // A null message is stored as empty text, so GetError never returns a message from an earlier
    // error.
    this->errorMsg = msg ? msg : "";
}

void nCmd::ClearError()
{
    this->hasError = false;
    // Quiet is reset too, so a command handed out again logs its guard failures unless its
    // dispatcher sets quiet once more.
    this->quiet = false;
    this->errorMsg.Delete();
}
