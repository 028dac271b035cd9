from dataclasses import dataclass
from os import PathLike
from typing import AnyStr, Optional, Union, overload

__version__: str
SHORT_LINE_MAX: int
DONE_IN_RUN: int
DONE: int
EMPTY_INPUT: int

_Path = Union[str, bytes, PathLike[str], PathLike[bytes]]

class Error(Exception):
    code: int
    message: str
    path: Optional[Union[str, bytes]]
    status: int
    def __init__(self, code: int, message: str, path: Optional[Union[str, bytes]] = ...) -> None: ...

class LinesTooLong(Error): ...
class ReadError(Error): ...
class WriteError(Error): ...
class CannotOpenInput(Error): ...
class CannotOpenOutput(Error): ...

@dataclass(frozen=True)
class Outcome:
    input: Union[str, bytes]
    output: Union[str, bytes]
    code: int
    message: str

@overload
def reformat(text: str, *, short: int = ..., keep_long: bool = ..., join_hyphens: bool = ...,
             unix: bool = ...) -> str: ...
@overload
def reformat(text: Union[bytes, bytearray, memoryview], *, short: int = ...,
             keep_long: bool = ..., join_hyphens: bool = ..., unix: bool = ...) -> bytes: ...
def output_name(path: Union[AnyStr, PathLike[AnyStr]]) -> AnyStr: ...
def reformat_file(src: _Path, dst: Optional[_Path] = ..., *, force: bool = ..., short: int = ...,
                  keep_long: bool = ..., join_hyphens: bool = ...,
                  unix: bool = ...) -> Outcome: ...
