"""The type stubs beside the modules: every public name the module has, and each function's and
method's parameters (names, kinds, which have defaults) as the module defines them."""

import ast
import dataclasses
import inspect
import pathlib
import types

import pytest

import blokka
import blokka.dask

P = inspect.Parameter
MODULES = [pytest.param(blokka, id="blokka"), pytest.param(blokka.dask, id="blokka.dask")]


def stub_of(module) -> ast.Module:
    path = pathlib.Path(module.__file__).with_suffix(".pyi")
    return ast.parse(path.read_text(encoding="utf-8"), str(path))


def is_public(name: str) -> bool:
    return not name.startswith("_") or name == "__version__"


def module_public_names(module) -> set:
    """What the module offers: its __all__, its own functions and classes, its constants."""
    names = set(getattr(module, "__all__", ()))
    for name, value in vars(module).items():
        if not is_public(name) or isinstance(value, types.ModuleType):
            continue
        if isinstance(value, (int, str)) or getattr(value, "__module__", None) == module.__name__:
            names.add(name)
    return names


def stub_public_names(tree: ast.Module) -> set:
    names = set()
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign) and isinstance(node.target, ast.Name):
            names.add(node.target.id)
        elif isinstance(node, ast.Assign):
            names.update(t.id for t in node.targets if isinstance(t, ast.Name))
    return {name for name in names if is_public(name)}


def stub_parameters(node: ast.FunctionDef) -> list:
    """(name, kind, has a default) for each parameter the stub declares."""
    args = node.args
    positional = args.posonlyargs + args.args
    first_default = len(positional) - len(args.defaults)
    params = [(arg.arg, P.POSITIONAL_ONLY if arg in args.posonlyargs else P.POSITIONAL_OR_KEYWORD,
               index >= first_default) for index, arg in enumerate(positional)]
    if args.vararg:
        params.append((args.vararg.arg, P.VAR_POSITIONAL, False))
    params += [(arg.arg, P.KEYWORD_ONLY, default is not None)
               for arg, default in zip(args.kwonlyargs, args.kw_defaults)]
    if args.kwarg:
        params.append((args.kwarg.arg, P.VAR_KEYWORD, False))
    return params


# The engine's options, which the batch functions take as **options and their stubs spell out.
ENGINE_OPTIONS = [(p.name, P.KEYWORD_ONLY, True)
                  for p in inspect.signature(blokka.reformat).parameters.values()
                  if p.kind is P.KEYWORD_ONLY]


def real_parameters(function) -> list:
    params = []
    for p in inspect.signature(function).parameters.values():
        if p.kind is P.VAR_KEYWORD and p.name == "options":
            params += ENGINE_OPTIONS
        else:
            params.append((p.name, p.kind, p.default is not P.empty))
    return params


def mismatches(module, tree: ast.Module) -> list:
    """Every function, method, property, base class and dataclass field whose stub differs
    from the module, as (name, what the stub says, what the module has)."""
    found = []

    def compare_function(name, node, real):
        if isinstance(real, property):
            if not any(isinstance(d, ast.Name) and d.id == "property" for d in node.decorator_list):
                found.append((name, "method", "property"))
        elif stub_parameters(node) != real_parameters(real):
            found.append((name, stub_parameters(node), real_parameters(real)))

    for node in tree.body:
        if isinstance(node, ast.FunctionDef) and is_public(node.name):
            compare_function(node.name, node, getattr(module, node.name))
        elif isinstance(node, ast.ClassDef) and is_public(node.name):
            cls = getattr(module, node.name)
            bases = [b.id for b in node.bases if isinstance(b, ast.Name)]
            real_bases = [b.__name__ for b in cls.__bases__ if b is not object]
            if bases != real_bases:
                found.append((node.name, bases, real_bases))
            if dataclasses.is_dataclass(cls):
                fields = [n.target.id for n in node.body if isinstance(n, ast.AnnAssign)]
                real_fields = [f.name for f in dataclasses.fields(cls)]
                if fields != real_fields:
                    found.append((node.name, fields, real_fields))
            for member in node.body:
                if isinstance(member, ast.FunctionDef):
                    compare_function(f"{node.name}.{member.name}", member,
                                     inspect.getattr_static(cls, member.name))
    return found


@pytest.mark.parametrize("module", MODULES)
def test_stub_names_every_public_name(module):
    assert stub_public_names(stub_of(module)) == module_public_names(module)


@pytest.mark.parametrize("module", MODULES)
def test_stub_parameters_are_the_modules(module):
    assert mismatches(module, stub_of(module)) == []


@pytest.mark.parametrize("stub, name", [
    pytest.param("def reformat_tree(client, src, dst, *, force: bool = ...) -> None: ...",
                 "reformat_tree", id="engine_options_left_out"),
    pytest.param("def reformat_one(src, dst, *, force: bool = ..., short: int = ..., "
                 "keep_long: bool = ..., join_hyphens: bool = ..., unix: bool = ...) -> None: ...",
                 "reformat_one", id="positional_made_keyword_only"),
    pytest.param("def plan_tree(src, dst=...) -> None: ...", "plan_tree", id="default_added"),
    pytest.param("class Summary:\n    done: int\n    bytes: int\n    failures: list\n"
                 "    reports: list\n    def status(self) -> int: ...", "Summary.status",
                 id="property_as_method"),
    pytest.param("class Summary:\n    done: int\n    failures: list\n    reports: list\n",
                 "Summary", id="field_missing"),
])
def test_a_drifted_stub_is_caught(stub, name):
    assert [found[0] for found in mismatches(blokka.dask, ast.parse(stub))] == [name]
